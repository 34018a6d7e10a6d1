// The multi-data list in the main window, used as a person uses it: the two layouts, Insert,
// Update and Delete through the real TX DATA dialog, the header box, and their refusals.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "MultiDataFixture.h"
#include "app/CTxDataDlg.h"
#include "platform/MessageBox.h"
#include "support/ByteList.h"

using namespace platform;
using testing_support::Bytes;

namespace {

const QString kCheckOnlyOne = QStringLiteral("You must check only one.");

// Rows are compared as whole ListRow values of type, value and tick (0 or 1), so a lost or stray
// tick fails a test just as a wrong value does.
class TerminalMultiDataTest : public MultiDataFixture {
protected:
    // The rectangle is relative to the control's parent, so it compares directly with siblings
    // only; a check against the window has to map the position first.
    QRect Place(int id) const { return m_dlg->GetDlgItem(id)->geometry(); }
    // The status row 5 pixels below the control, 18 high, with the template's left and width.
    void ExpectStatusRowBelow(int id) {
        // Two units meet here. The left and width of each field are dialog units and go through
        // MapDialogRect, while the gap of 5 and the height of 18 are pixels and are applied after
        // the mapping. The y of 0 and height of 12 passed to the mapping do not enter the expected
        // rectangle.
        const QRect above = Place(id);
        const struct {
            int id, x, cx;
        } row[] = {{IDC_STATUS_PORT, 2, 52},
                   {IDC_STATUS_TIME, 54, 145},
                   {IDC_STATUS_SPARE, 200, 68},
                   {IDC_OWNER_LINE, 273, 131}};
        for (const auto& field : row) {
            const QRect placed = Dialog::MapDialogRect(field.x, 0, field.cx, 12);
            EXPECT_EQ(Place(field.id),
                      QRect(placed.x(), above.y() + above.height() + 5, placed.width(), 18))
                << field.id;
        }
    }
    void ExpectMultiDataArea(bool shown) {
        // isVisible() is true only when the window itself is shown too, so expecting true needs a
        // dialog on screen.
        for (int id : {IDC_MULTI_DATA_LIST, IDC_INSERT, IDC_UPDATE, IDC_DELETE,
                       IDC_MULTI_INTERVAL_UNIT, IDC_MULTI_INTERVAL_MS}) {
            EXPECT_EQ(m_dlg->GetDlgItem(id)->isVisible(), shown) << id;
        }
    }
    // Exactly one box must have been recorded since the last clearing. The recorder is emptied at
    // the end, so that a later call counts from zero and a closing check for no boxes covers only
    // what came after. A failed ASSERT leaves this helper alone; the calling test goes on.
    void ExpectOneBox(const QString& text) {
        ASSERT_EQ(m_boxes->Boxes().size(), 1u);
        EXPECT_EQ(m_boxes->Boxes()[0].text, text);
        EXPECT_EQ(m_boxes->Boxes()[0].caption, ApplicationTitle());
        EXPECT_EQ(m_boxes->Boxes()[0].icon, MB_ICONEXCLAMATION);
        m_boxes->Clear();
    }
};

TEST_F(TerminalMultiDataTest, MultiDataSwitchesBetweenTheShortAndTheTallLayout) {
    const int width = m_dlg->width();
    const QPoint position = m_dlg->pos();
    EXPECT_EQ(m_dlg->height(), 580);
    ExpectMultiDataArea(false);
    ExpectStatusRowBelow(IDC_TX_EDIT);

    // Immediate sending is switched on and text is left in the edit first, so that the 0 and the
    // empty edit found after the switch show that the switch cleared them.
    ConnectToPty();
    Click(IDC_TX_ASCII);
    Click(IDC_IMMEDIATELY);
    ASSERT_EQ(State().m_bImmediately, 1);
    State().m_txEdit.setText(QStringLiteral("left over"));
    Click(IDC_MULTI_DATA);
    // The tall layout adds 99 pixels (580 to 679) at the bottom only: width and position must
    // stay.
    EXPECT_EQ(m_dlg->height(), 679);
    EXPECT_EQ(m_dlg->width(), width);
    EXPECT_EQ(m_dlg->pos(), position);
    ExpectMultiDataArea(true);
    ExpectStatusRowBelow(IDC_MULTI_DATA_LIST);
    EXPECT_FALSE(m_dlg->GetDlgItem(IDC_IMMEDIATELY)->isEnabled());
    EXPECT_FALSE(m_dlg->Item<QCheckBox>(IDC_IMMEDIATELY)->isChecked());
    EXPECT_EQ(State().m_bImmediately, 0);
    EXPECT_TRUE(State().m_txEdit.text().isEmpty());
    EXPECT_TRUE(State().m_txEdit.isReadOnly());
    // Every control of the tall layout lies inside the window.
    for (int id : {IDC_MULTI_DATA_LIST, IDC_DELETE, IDC_STATUS_PORT, IDC_OWNER_LINE}) {
        // mapTo gives the control's corner in window coordinates, which rect() uses as well.
        const QRect onWindow(m_dlg->GetDlgItem(id)->mapTo(m_dlg.get(), QPoint(0, 0)),
                             Place(id).size());
        EXPECT_TRUE(m_dlg->rect().contains(onWindow)) << id;
    }

    Click(IDC_MULTI_DATA);
    EXPECT_EQ(m_dlg->height(), 580);
    ExpectMultiDataArea(false);
    ExpectStatusRowBelow(IDC_TX_EDIT);
    EXPECT_TRUE(m_dlg->GetDlgItem(IDC_IMMEDIATELY)->isEnabled());  // ASCII notation
    EXPECT_FALSE(State().m_txEdit.isReadOnly());
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(TerminalMultiDataTest, TheListIsSetUpAsAReportWithThreeColumns) {
    const CXListCtrl& list = State().m_list;
    EXPECT_EQ(list.GetExtendedStyle(), CXListCtrl::LVS_EX_GRIDLINES |
                                           CXListCtrl::LVS_EX_CHECKBOXES |
                                           CXListCtrl::LVS_EX_FULLROWSELECT);
    ASSERT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Type"));
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
    EXPECT_EQ(list.GetColumnFormat(0), Qt::AlignHCenter);
    EXPECT_EQ(list.GetColumnFormat(1), Qt::AlignLeft);
    EXPECT_EQ(list.GetColumnFormat(2), Qt::AlignHCenter);
    EXPECT_EQ(list.columnWidth(0), 50);
    EXPECT_EQ(list.columnWidth(2), 30);
    // The value column has an upper bound instead of a fixed width, because the room left for it
    // depends on the scroll bar of the style in use.
    EXPECT_LE(list.columnWidth(1), 520);
    EXPECT_EQ(list.GetHeaderImage(0), 0);
    EXPECT_EQ(list.GetHeaderImage(1), 0);
    EXPECT_EQ(list.GetHeaderImage(2), CXListCtrl::kHeaderBoxEmpty);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.geometry(), Dialog::MapDialogRect(2, 340, 345, 64));
    // The boxes stay in sight without scrolling, also beside a vertical scroll bar.
    const int scrollBar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With a scroll bar 16 pixels wide, for example, the fixed columns and the bar take 50 + 30 +
    // 16 = 96 pixels, and the value column may use at most the viewport width less 96.
    EXPECT_LE(list.columnWidth(0) + list.columnWidth(1) + list.columnWidth(2),
              list.viewport()->width() - scrollBar);
}

TEST_F(TerminalMultiDataTest, InsertAddsARowInTheChosenNotation) {
    EnterMultiData();
    // The first argument picks the notation: 1 is HEX, 0 is ASCII. Hex is stored in upper case
    // with a space after each byte, so "01 02 0a" becomes "01 02 0A "; ASCII text is kept as
    // typed.
    InsertRow(1, QStringLiteral("01 02 0a"));
    InsertRow(0, QStringLiteral("abc"));
    EXPECT_EQ(Rows(), (std::vector<ListRow>{{"HEX", "01 02 0A ", 0}, {"ASCII", "abc", 0}}));
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(TerminalMultiDataTest, InsertStartsFreshAndAnEmptyPacketChangesNothing) {
    EnterMultiData();
    // The checks run while the dialog is up. OK on an empty field brings the box but leaves the
    // dialog open, so Cancel has to end it. The box is checked and cleared before that.
    const bool shown = WithTxData(IDC_INSERT, [&](CTxDataDlg& dlg) {
        EXPECT_EQ(dlg.m_modeCombo.currentText(), QStringLiteral("HEX"));
        EXPECT_TRUE(dlg.m_dataEdit.text().isEmpty());
        QTest::mouseClick(dlg.GetDlgItem(IDOK), Qt::LeftButton);
        ExpectOneBox(QStringLiteral("You must have one more data."));
        EXPECT_TRUE(dlg.isVisible());
        QTest::mouseClick(dlg.GetDlgItem(IDCANCEL), Qt::LeftButton);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(TerminalMultiDataTest, UpdateEditsTheOneTickedRowInPlace) {
    EnterMultiData();
    InsertRow(0, QStringLiteral("first"));
    InsertRow(1, QStringLiteral("616263"));
    InsertRow(0, QStringLiteral("last"));
    Tick(1);
    const bool shown = WithTxData(IDC_UPDATE, [&](CTxDataDlg& dlg) {
        EXPECT_EQ(dlg.m_modeCombo.currentText(), QStringLiteral("HEX"));
        // The row holds "61 62 63 ", but the edit shows it without the trailing space. Changing
        // the notation converts the text in place: 61 62 63 becomes "abc".
        EXPECT_EQ(dlg.m_dataEdit.text(), QStringLiteral("61 62 63"));
        dlg.m_modeCombo.setCurrentIndex(0);
        EXPECT_EQ(dlg.m_dataEdit.text(), QStringLiteral("abc"));
        QTest::mouseClick(dlg.GetDlgItem(IDOK), Qt::LeftButton);
    });
    EXPECT_TRUE(shown);
    // The edited row keeps its place and its tick. The second Update below relies on that, as it
    // opens the dialog without ticking the row again.
    EXPECT_EQ(Rows(), (std::vector<ListRow>{
                          {"ASCII", "first", 0}, {"ASCII", "abc", 1}, {"ASCII", "last", 0}}));
    // Cancel leaves the row as it was.
    EXPECT_TRUE(WithTxData(IDC_UPDATE, [](CTxDataDlg& dlg) {
        dlg.m_dataEdit.setText(QStringLiteral("changed"));
        QTest::keyClick(&dlg, Qt::Key_Escape);
    }));
    EXPECT_EQ(Rows()[1], (ListRow{"ASCII", "abc", 1}));
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(TerminalMultiDataTest, UpdateWantsExactlyOneTickedRow) {
    EnterMultiData();
    // The empty list first, then none of two ticked, then both.
    for (int ticked = -1; ticked <= 2; ticked += ticked < 0 ? 1 : 2) {
        // The loop takes the values -1, 0 and 2 and skips 1, the one count that Update accepts.
        SCOPED_TRACE(ticked);
        // The two rows added in this pass stay in the list, and the last pass ticks the same two.
        if (ticked == 0) {
            InsertRow(1, QStringLiteral("01"));
            InsertRow(1, QStringLiteral("02"));
        }
        if (ticked == 2) {
            Tick(0);
            Tick(1);
        }
        // The snapshot includes the ticks, so a refused Update must leave those alone as well.
        const std::vector<ListRow> before = Rows();
        EXPECT_FALSE(WithTxData(IDC_UPDATE, [](CTxDataDlg&) {}));
        ExpectOneBox(kCheckOnlyOne);
        EXPECT_EQ(Rows(), before);
    }
}

TEST_F(TerminalMultiDataTest, DeleteRemovesEveryTickedRowWithoutAsking) {
    EnterMultiData();
    InsertRow(1, QStringLiteral("00"));
    InsertRow(1, QStringLiteral("11"));
    InsertRow(1, QStringLiteral("22"));
    // The ticked rows lie on both sides of one that stays. Removing row 0 moves "22" from index 2
    // to 1, so deletion has to allow for shifting indices to leave just "11".
    Tick(0);
    Tick(2);
    Click(IDC_DELETE);
    EXPECT_EQ(Rows(), (std::vector<ListRow>{{"HEX", "11 ", 0}}));
    Click(IDC_DELETE);  // nothing ticked: nothing happens, nothing is said
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(TerminalMultiDataTest, AnEmptyPeriodOrIntervalFieldReadsZeroWhenLeft) {
    EnterMultiData();
    // Focus moves, and is lost, only in the active window.
    m_dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dlg.get()));
    // The member is held by reference, so the test writes and reads the dialog's own value and not
    // a copy.
    struct Case {
        int id;
        std::atomic<int>& member;
    };
    for (const Case& c : {Case{IDC_PERIOD_MS, State().m_nPeriodMs},
                          Case{IDC_MULTI_INTERVAL_MS, State().m_nMultiIntervalMs}}) {
        SCOPED_TRACE(c.id);
        auto* field = m_dlg->Item<QLineEdit>(c.id);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_TRUE(field->text().isEmpty());
        // 77 is a marker set after the field was emptied: the 0 read below must then come from
        // leaving the field, not from an earlier value.
        c.member = 77;
        QTest::keyClick(field, Qt::Key_Tab);  // the focus leaves the field
        EXPECT_NE(QApplication::focusWidget(), field);
        EXPECT_EQ(field->text(), QStringLiteral("0"));
        EXPECT_EQ(c.member.load(), 0);
        // A non-empty field is left as it is until the next reading of the controls.
        field->setFocus();
        // Focus set from code does not select the text, so the 5 is appended to the "0" and gives
        // "05". The member stays 0, not 5, since leaving a filled field does not read it.
        QTest::keyClicks(field, QStringLiteral("5"));
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_EQ(field->text(), QStringLiteral("05"));
        EXPECT_EQ(c.member.load(), 0);
    }
    EXPECT_TRUE(m_boxes->Boxes().empty());
}

TEST_F(TerminalMultiDataTest, TheHeaderBoxTicksAndUnticksEveryRow) {
    EnterMultiData();
    InsertRow(1, QStringLiteral("00"));
    InsertRow(1, QStringLiteral("11"));
    QHeaderView* header = State().m_list.horizontalHeader();
    // The point is the middle of the third header section, in the coordinates of the header's
    // viewport, which receives the click. A section starting at 300 and 30 wide would be clicked
    // at x = 315.
    const QPoint box(header->sectionViewportPosition(2) + header->sectionSize(2) / 2,
                     header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(Rows(), (std::vector<ListRow>{{"HEX", "00 ", 1}, {"HEX", "11 ", 1}}));
    EXPECT_EQ(State().m_list.GetHeaderImage(2), CXListCtrl::kHeaderBoxTicked);
    // The same click now finds a ticked header box and must clear both rows, and the header image
    // has to follow each time.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(Rows(), (std::vector<ListRow>{{"HEX", "00 ", 0}, {"HEX", "11 ", 0}}));
    EXPECT_EQ(State().m_list.GetHeaderImage(2), CXListCtrl::kHeaderBoxEmpty);
}

}  // namespace
