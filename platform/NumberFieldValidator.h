#pragma once
// The input rule of a number field (a digits-only edit): decimal digits and nothing else, and no
// number beyond what a 32-bit integer holds (2147483647). Every such field is read into an int,
// so a larger number, pasted or typed, could only be refused later by the exchange's prompt,
// again at every reading of the controls; the field refuses it as it is entered instead.

#include <QValidator>

namespace platform {

class NumberFieldValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

}  // namespace platform
