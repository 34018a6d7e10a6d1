#pragma once
// The faces the program asks for by name come from another desktop. Each is mapped to the
// nearest face a Debian desktop has, with a Korean face behind it so Korean text never shows as
// boxes: "MS Sans Serif" and "Arial" to Liberation Sans (Arial's metrics), "굴림" to NanumGothic.

class QWidget;

namespace platform {

void InstallFontSubstitutes();

// A caption too wide for its control is drawn in the narrow face, and smaller if need be, rather
// than cut off: the layouts were drawn for a narrower system font.
void FitTextToWidth(QWidget* widget, int width);

}  // namespace platform
