#include "NumberFieldValidator.h"

#include <limits>

namespace platform {

QValidator::State NumberFieldValidator::validate(QString& input, int&) const {
    // Leading zeros add nothing to the value, so they are not counted against its size.
    qint64 value = 0;
    for (const QChar c : input) {
        if (c < u'0' || c > u'9') {
            return Invalid;
        }
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<int>::max()) {
            return Invalid;
        }
    }
    // An empty field is left for the exchange (a prompt) or the field's own repair to deal with.
    return Acceptable;
}

}  // namespace platform
