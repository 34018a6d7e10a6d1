#include "PluralFormsTranslator.h"

QString PluralFormsTranslator::translate(const char* context, const char* sourceText,
                                         const char* disambiguation, int n) const {
    // Qt asks with n = -1 for a text that counts nothing.
    if (n < 0) {
        return {};
    }
    return m_english.translate(context, sourceText, disambiguation, n);
}
