/*
 * Connects the picture control to Qt's accessibility layer. Once the factory is installed, Qt
 * calls it for an object and gets an interface that reads the control's present state on each
 * query. Nothing is cached here, so loading, starting or stopping a picture shows in the next
 * answer.
 */
#include "CGifAnimatorAccessible.h"

#include <QCoreApplication>

#include "CGifAnimator.h"

namespace {

// Returning null leaves the object to other factories or Qt's own handling. The class name is
// compared before the cast, which itself checks nothing.
QAccessibleInterface* GifAnimatorFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("CGifAnimator") && object && object->isWidgetType()) {
        return new CGifAnimatorAccessible(static_cast<CGifAnimator*>(object));
    }
    return nullptr;
}

}  // namespace

CGifAnimatorAccessible::CGifAnimatorAccessible(CGifAnimator* animator)
    : QAccessibleWidget(animator, QAccessible::Graphic) {}

void CGifAnimatorAccessible::InstallFactory() {
    // The static local runs its initialiser once, however many controls are constructed, so the
    // factory is not registered again.
    static const bool installed = [] {
        QAccessible::installFactory(GifAnimatorFactory);
        return true;
    }();
    (void)installed;
}

CGifAnimator* CGifAnimatorAccessible::Animator() const {
    return static_cast<CGifAnimator*>(widget());
}

QAccessible::Role CGifAnimatorAccessible::role() const {
    // Depends on the frames loaded, not on the worker, so a stopped animation keeps its role and
    // only loses the animated state.
    return Animator()->IsMultiFrame() ? QAccessible::Animation : QAccessible::Graphic;
}

QAccessible::State CGifAnimatorAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.animated = Animator()->IsAnimating();
    state.focusable = false;
    return state;
}

QString CGifAnimatorAccessible::text(QAccessible::Text t) const {
    switch (t) {
        // A name set on the control wins over the GIF comment; with neither, the name is empty.
        case QAccessible::Name:
            // The label's own text is the template's placeholder, never shown.
            return Animator()->accessibleName().isEmpty() ? Animator()->PictureComment()
                                                          : Animator()->accessibleName();
        case QAccessible::Description:
            // Tested before the frame count, because a stop that times out drops the canvas but
            // keeps the frames.
            if (!Animator()->Canvas()) {
                //: What a screen reader says of the busy indicator.
                return QCoreApplication::translate("CGifAnimator", "No picture");
            }
            if (Animator()->IsMultiFrame()) {
                //: %1 is the number of pictures of the animation.
                return QCoreApplication::translate("CGifAnimator", "Animation of %1 frames")
                    .arg(Animator()->FrameCount());
            }
            return QCoreApplication::translate("CGifAnimator", "Still picture");
        default:
            return QAccessibleWidget::text(t);
    }
}

void* CGifAnimatorAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::ImageInterface) {
        // The cast to the second base matters: its part of the object lies at another address than
        // the first, and a void pointer cannot be adjusted later.
        return static_cast<QAccessibleImageInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

QString CGifAnimatorAccessible::imageDescription() const {
    return text(QAccessible::Name);
}

QSize CGifAnimatorAccessible::imageSize() const {
    // Holding the shared pointer keeps the canvas alive while its size is read.
    const auto canvas = Animator()->Canvas();
    return canvas ? canvas->Size() : QSize();
}

QPoint CGifAnimatorAccessible::imagePosition() const {
    return rect().topLeft();
}
