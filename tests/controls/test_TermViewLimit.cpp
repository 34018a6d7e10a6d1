// The limit rule: a pane whose text is longer than its limit is emptied by the next append, which
// then leaves only its own text; never with limit 0; an empty append still applies the rule; an
// emptied pane starts decoding afresh.

#include <gtest/gtest.h>

#include <vector>

#include "res/resource.h"
#include "TermViewSupport.h"

using namespace termview_test;

namespace {

struct LimitCase {
    const char* name;
    int limit;
    std::vector<std::string> before;
    std::string append;
    std::u16string text;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kThousand(1000, 'x');

const LimitCase kLimitCases[] = {
    {"LongerThanLimitIsEmptied", 5, {"123456"}, "ab", u"ab"},
    {"ExactlyAtLimitIsKept", 5, {"12345"}, "ab", u"12345ab"},
    {"EmptyAppendStillEmpties", 5, {"123456"}, "", u""},
    {"EmptyAppendBelowLimitKeeps", 5, {"1234"}, "", u"1234"},
    {"LimitZeroNeverEmpties", 0, {kThousand, kThousand}, "y", std::u16string(2000, u'x') + u"y"},
    {"LineBreakCountsOnce", 3, {"ab\r\n"}, "x", u"ab\nx"},
    {"LineBreaksCountTowardsTheLimit", 3, {"a\r\nb\r\n"}, "x", u"x"},
    {"RuleRunsBeforeTheAppendNotAfter", 3, {"ab"}, "cdefgh", u"abcdefgh"},
    {"ReplacementMarksCount", 2, {"\xff\xfe\xfd"}, "z", u"z"},
    // The pair's line feed still belongs to the carriage return shown before the emptying.
    {"SplitCrLfAcrossTheEmptying", 3, {"abcd\r"}, "\nX", u"X"},
    // A character begun before the emptying is gone with the text it followed.
    {"HalfSequenceGoesWithTheEmptying", 3, {"abcd\xe2\x82"}, "A", u"A"},
    {"SequenceBegunAfterTheEmptyingCompletes", 3, {"abcd", "\xe2\x82"}, "\xac", u"\u20ac"},
};

class TermViewLimit : public QtAppFixture, public ::testing::WithParamInterface<LimitCase> {};

class TermViewLimitRule : public QtAppFixture {};

}  // namespace

TEST_P(TermViewLimit, AppliesTheRuleBeforeAppending) {
    const LimitCase& c = GetParam();
    CTermView pane;
    pane.SetTextLimit(c.limit);
    EXPECT_EQ(pane.GetTextLimit(), c.limit);
    for (const std::string& bytes : c.before) {
        pane.AppendText(bytes);
    }
    pane.AppendText(c.append);
    EXPECT_EQ(U16(pane.Text()), c.text);
    EXPECT_EQ(pane.TextLength(), static_cast<qsizetype>(c.text.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, TermViewLimit, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TermViewLimitRule, LimitEmptiesOncePerOverflowWhileStreaming) {
    // Byte by byte as the receive display writes: the pane fills past the limit, is emptied,
    // and fills again; it never holds more than the limit plus one append.
    CTermView pane;
    pane.SetTextLimit(30);
    int emptied = 0;
    qsizetype previous = 0;
    for (int i = 0; i < 100; ++i) {
        pane.SetSelectionToEnd();
        pane.AppendText("41 ");
        if (pane.TextLength() < previous) {
            ++emptied;
            EXPECT_EQ(U16(pane.Text()), u"41 ");
        }
        EXPECT_LE(pane.TextLength(), 33);
        previous = pane.TextLength();
    }
    // 33 characters pass the limit of 30: emptied by the 12th append, then by every 11th.
    EXPECT_EQ(emptied, 9);
}

TEST_F(TermViewLimitRule, EmptyingResetsLinesAndSelection) {
    CTermView pane;
    pane.SetTextLimit(10);
    pane.AppendText("line one\r\nline two\r\n");
    pane.OnSelectAll();
    pane.AppendText("new");
    EXPECT_EQ(pane.LineCount(), 1);
    EXPECT_EQ(pane.SelectedText(), QString());
    // The insertion point sits at the end of the new text.
    qsizetype start = -1;
    qsizetype end = -1;
    pane.GetSel(start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 3);
}

TEST_F(TermViewLimitRule, ClearStartsTheDecoderAfresh) {
    // Clear from the menu as well as from code: no replacement marks for the half of a character
    // that was received before the pane was emptied.
    for (const bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu);
        CTermView pane;
        pane.AppendText("\xe2\x82");
        if (fromMenu) {
            pane.OnCommand(ID_INRICH_CLEAR);
        } else {
            pane.OnClear();
        }
        pane.AppendText("A");
        EXPECT_EQ(U16(pane.Text()), u"A");
    }
}
