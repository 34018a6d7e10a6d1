#pragma once
// The English catalogue's plural forms, and nothing else of it: what the C and POSIX locales get
// beside the design's texts. A count the program added ("%n register(s) ...") is written once
// in its source with "(s)", and its English singular and plural live in the English catalogue;
// without them the design's locale would read "1 register(s)". Every other text stays as its
// source has it, the design's Korean ones included.

#include <QTranslator>

class PluralFormsTranslator : public QTranslator {
public:
    // english: a loaded English catalogue, which must outlive this translator.
    explicit PluralFormsTranslator(const QTranslator& english) : m_english(english) {}

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return m_english.isEmpty(); }

private:
    const QTranslator& m_english;
};
