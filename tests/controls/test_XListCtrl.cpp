// The check-box list kit on real widgets (offscreen): its row and cell operations with their
// answers out of range, ticking by click, double click, space bar and header box, the header
// images, the image list cut from bitmap 198, and what screen readers see and can do.

#include <QAccessible>
#include <QHeaderView>
#include <QTest>

#include "QtAppFixture.h"
#include "controls/CImageList.h"
#include "controls/CXListCtrl.h"
#include "res/Resources.h"

namespace {

// Drives a real list widget by direct calls, by synthetic mouse and key events and through its
// accessibility interface, and judges the outcome largely by the vector of box states that Boxes()
// reads back. Each fixture test starts with the empty three-column list that SetUp builds and
// shows, and AddRow fills it with rows whose boxes are unticked. The click helpers take their
// pixel positions from the live layout, so they depend on SetUp having waited for the window. The
// header image of the box column stands for the state of the whole column, so tests read it next
// to the boxes. One test without the fixture cuts the bitmap on its own.
constexpr int kCheck = 2;

// A list set up as the main window sets up its multi-data list.
class XListCtrlTest : public QtAppFixture {
protected:
    void SetUp() override {
        m_list.SetExtendedStyle(CXListCtrl::LVS_EX_GRIDLINES | CXListCtrl::LVS_EX_CHECKBOXES |
                                CXListCtrl::LVS_EX_FULLROWSELECT);
        m_list.InsertColumn(0, QStringLiteral("Type"), Qt::AlignHCenter, 50);
        m_list.InsertColumn(1, QStringLiteral("Value"), Qt::AlignLeft, 200);
        m_list.InsertColumn(kCheck, QString(), Qt::AlignHCenter, 30);
        CImageList images;
        // The local image list is gone when SetUp returns, while the header is still painted
        // during the tests, so whatever the list keeps must outlive this object.
        ASSERT_TRUE(images.Create(res::LoadBitmap(198), 16, QColor(255, 0, 255)));
        m_list.SetHeaderImageList(images);
        // Index 0 is the blank image of the strip. The header test later clicks column 0 and
        // expects this index to stay 0.
        m_list.SetHeaderImage(0, 0);
        m_list.SetHeaderImage(1, 0);
        m_list.SetHeaderImage(kCheck, CXListCtrl::kHeaderBoxEmpty);
        // %1 takes the row number counted from 1, so row 0 is announced as "Send row 1".
        m_list.SetCheckboxNames(QStringLiteral("Send row %1"), QStringLiteral("Send all rows"));
        m_list.resize(320, 160);
        m_list.show();
        // Clicks and grabs need a laid-out window on screen. A fatal failure in SetUp makes
        // googletest skip the test body, so no test runs against a list that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }

    // Appends a row the way Insert does: empty text, then the cells, then an empty box.
    void AddRow(const QString& type, const QString& value) {
        // Passing the present row count as the index appends the row; the answer is then the index
        // the cells are filled by.
        const int row = m_list.InsertItem(m_list.GetItemCount(), QString());
        ASSERT_EQ(row, m_list.GetItemCount() - 1);
        m_list.SetItemText(row, 0, type);
        m_list.SetItemText(row, 1, value);
        // Setting 0 is what gives the cell its unticked box; a cell without a box would read -1 in
        // Boxes(). The ASSERT_ macros compile only in functions returning void, and a failure
        // leaves AddRow but not the test that called it.
        ASSERT_TRUE(m_list.SetCheckbox(row, kCheck, 0));
    }
    // One entry per row from the top: 1 ticked, 0 unticked, -1 no box. Comparing the whole vector
    // also catches a change in a row that should have been left alone, and a wrong number of rows.
    std::vector<int> Boxes() const {
        std::vector<int> boxes;
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            boxes.push_back(m_list.GetCheckbox(row, kCheck));
        }
        return boxes;
    }
    // visualRect answers in viewport coordinates, so the point is only right for events sent to
    // viewport(), not to the list itself, whose origin also takes in the header and frame.
    QPoint CellCentre(int row, int column) {
        return m_list.visualRect(m_list.model()->index(row, column)).center();
    }
    void ClickCell(int row, int column) {
        QTest::mouseClick(m_list.viewport(), Qt::LeftButton, {}, CellCentre(row, column));
    }
    // Aims at the middle of the section in the header viewport's coordinates. With widths of 50,
    // 200 and 30 and no scrolling, column 2 starts at 250 and is clicked at 265.
    void ClickHeader(int column) {
        QHeaderView* header = m_list.horizontalHeader();
        const QPoint centre(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }
    // Qt keeps the interface in its own cache, so callers must not delete it.
    QAccessibleInterface* Table() { return QAccessible::queryAccessibleInterface(&m_list); }

    CXListCtrl m_list;
};

TEST_F(XListCtrlTest, RowsAreAddedAtTheEndAndRemovedWithTheRestMovingUp) {
    AddRow(QStringLiteral("HEX"), QStringLiteral("01 02 "));
    AddRow(QStringLiteral("ASCII"), QStringLiteral("abc"));
    AddRow(QStringLiteral("HEX"), QStringLiteral("FF "));
    ASSERT_EQ(m_list.GetItemCount(), 3);
    EXPECT_EQ(m_list.GetItemText(1, 0), QStringLiteral("ASCII"));
    EXPECT_EQ(m_list.GetItemText(1, 1), QStringLiteral("abc"));
    // The box cell has no text of its own; its state is read with GetCheckbox.
    EXPECT_EQ(m_list.GetItemText(1, kCheck), QString());

    EXPECT_TRUE(m_list.DeleteItem(1));
    ASSERT_EQ(m_list.GetItemCount(), 2);
    EXPECT_EQ(m_list.GetItemText(1, 1), QStringLiteral("FF "));
    // Two rows are left after the deletion, so index 2, valid a moment ago, is now one past the
    // end.
    EXPECT_FALSE(m_list.DeleteItem(2));
    EXPECT_FALSE(m_list.DeleteItem(-1));
    EXPECT_EQ(m_list.GetItemCount(), 2);

    // A row index past the end is taken as the end, as the desktop's list does.
    EXPECT_EQ(m_list.InsertItem(99, QStringLiteral("first cell")), 2);
    // Two rows were there, so the 99 became 2. A caller has to go on with the index InsertItem
    // returns, not the one it passed in.
    EXPECT_EQ(m_list.GetItemText(2, 0), QStringLiteral("first cell"));
}

TEST_F(XListCtrlTest, OperationsAnswerForCellsThatAreNotThere) {
    AddRow(QStringLiteral("HEX"), QStringLiteral("01 "));
    struct Case {
        int row, column;
    };
    // With one row and three columns, each pair lies just outside the grid on one side: row -1 or
    // 1, column 3 or -1.
    for (const Case c : {Case{-1, kCheck}, Case{1, kCheck}, Case{0, 3}, Case{0, -1}}) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        EXPECT_EQ(m_list.GetCheckbox(c.row, c.column), -1);
        EXPECT_FALSE(m_list.SetCheckbox(c.row, c.column, 1));
        EXPECT_FALSE(m_list.SetItemText(c.row, c.column, QStringLiteral("x")));
        // A missing cell reads like an empty one here, so the text alone can't tell a caller that
        // the cell exists.
        EXPECT_EQ(m_list.GetItemText(c.row, c.column), QString());
    }
    // A text cell has no box to answer for.
    EXPECT_EQ(m_list.GetCheckbox(0, 1), -1);
    // The refused calls tried to set 1; the one real box still reading 0 shows that none of them
    // landed there.
    EXPECT_EQ(Boxes(), std::vector<int>{0});
}

TEST_F(XListCtrlTest, BoxesNeedTheCheckBoxStyleAndRowsNeedColumns) {
    // This list never gets LVS_EX_CHECKBOXES, so a box is refused even for a cell that exists.
    CXListCtrl plain;
    plain.InsertColumn(0, QStringLiteral("A"), Qt::AlignLeft, 40);
    ASSERT_EQ(plain.InsertItem(0, QStringLiteral("a")), 0);
    EXPECT_FALSE(plain.SetCheckbox(0, 0, 1));
    EXPECT_EQ(plain.GetCheckbox(0, 0), -1);

    CXListCtrl empty;
    // Without a column there is no cell to hold the text: the answer is -1 and no blank row is
    // left behind.
    EXPECT_EQ(empty.InsertItem(0, QStringLiteral("a")), -1);
    EXPECT_EQ(empty.GetItemCount(), 0);
}

TEST_F(XListCtrlTest, ColumnsKeepTheirCaptionsAlignmentsAndWidths) {
    EXPECT_EQ(m_list.columnCount(), 3);
    EXPECT_EQ(m_list.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Type"));
    EXPECT_EQ(m_list.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
    EXPECT_EQ(m_list.model()->headerData(kCheck, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(m_list.GetColumnFormat(0), Qt::AlignHCenter);
    EXPECT_EQ(m_list.GetColumnFormat(1), Qt::AlignLeft);
    EXPECT_EQ(m_list.GetColumnFormat(kCheck), Qt::AlignHCenter);
    EXPECT_EQ(m_list.columnWidth(0), 50);
    EXPECT_EQ(m_list.columnWidth(kCheck), 30);
    AddRow(QStringLiteral("HEX"), QStringLiteral("01 "));
    // The role combines horizontal and vertical flags in one number, so the mask is needed before
    // comparing. For example, AlignHCenter with AlignVCenter is 0x84, and the mask 0x1f leaves
    // 0x04, which is AlignHCenter.
    const auto alignment = [&](int column) {
        return m_list.model()->index(0, column).data(Qt::TextAlignmentRole).toInt() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(0), Qt::AlignHCenter);
    EXPECT_EQ(alignment(1), Qt::AlignLeft);
    // The styles: grid lines and whole rows selected; one row at a time.
    EXPECT_TRUE(m_list.showGrid());
    EXPECT_EQ(m_list.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(m_list.selectionMode(), QAbstractItemView::SingleSelection);
    // With editing off, a double click or a key press can't open a cell editor in place of ticking
    // a box.
    EXPECT_EQ(m_list.editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(XListCtrlTest, AClickOnABoxTicksAndUnticksItAndSelectsTheRow) {
    AddRow(QStringLiteral("HEX"), QStringLiteral("01 "));
    AddRow(QStringLiteral("HEX"), QStringLiteral("02 "));
    ClickCell(1, kCheck);
    EXPECT_EQ(Boxes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(m_list.currentRow(), 1);
    // isRowSelected asks for the whole row, though the click hit a single cell.
    EXPECT_TRUE(m_list.selectionModel()->isRowSelected(1, QModelIndex()));
    ClickCell(1, kCheck);
    EXPECT_EQ(Boxes(), (std::vector<int>{0, 0}));
    // A click on the row's text selects it and leaves its box.
    ClickCell(0, 1);
    EXPECT_EQ(Boxes(), (std::vector<int>{0, 0}));
    EXPECT_EQ(m_list.currentRow(), 0);
    // Two quick clicks are two clicks.
    QTest::mouseDClick(m_list.viewport(), Qt::LeftButton, {}, CellCentre(0, kCheck));
    // The box starts at 0 and toggles twice, to 1 and back to 0. Taking the pair as one click
    // would leave a 1.
    EXPECT_EQ(Boxes(), (std::vector<int>{0, 0}));
    // A disabled list takes no clicks.
    m_list.setEnabled(false);
    ClickCell(0, kCheck);
    // This calls the list's own method, not the fixture's helper. No mouse event is involved, so
    // Qt's handling of disabled widgets doesn't help and the list has to refuse by itself.
    m_list.ClickCell(0, kCheck);
    EXPECT_EQ(Boxes(), (std::vector<int>{0, 0}));
}

TEST_F(XListCtrlTest, TheSpaceBarTicksTheCurrentRowsBox) {
    AddRow(QStringLiteral("HEX"), QStringLiteral("01 "));
    AddRow(QStringLiteral("HEX"), QStringLiteral("02 "));
    m_list.setFocus();
    // The current cell is in the text column, so the key has to find the box by row, not by the
    // cell it stands on.
    m_list.setCurrentCell(1, 0);
    QTest::keyClick(&m_list, Qt::Key_Space);
    EXPECT_EQ(Boxes(), (std::vector<int>{0, 1}));
    // Moves the current row from 1 to 0, and the next space must change row 0 while row 1 keeps
    // its tick.
    QTest::keyClick(&m_list, Qt::Key_Up);
    QTest::keyClick(&m_list, Qt::Key_Space);
    EXPECT_EQ(Boxes(), (std::vector<int>{1, 1}));
    QTest::keyClick(&m_list, Qt::Key_Space);
    EXPECT_EQ(Boxes(), (std::vector<int>{0, 1}));
}

TEST_F(XListCtrlTest, TheHeaderBoxTicksEveryRowAndShowsWhetherAllAreTicked) {
    for (int i = 0; i < 3; ++i) {
        AddRow(QStringLiteral("HEX"), QStringLiteral("0%1 ").arg(i));
    }
    EXPECT_EQ(m_list.GetHeaderImage(kCheck), CXListCtrl::kHeaderBoxEmpty);
    ClickHeader(kCheck);
    EXPECT_EQ(Boxes(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(m_list.GetHeaderImage(kCheck), CXListCtrl::kHeaderBoxTicked);
    ClickHeader(kCheck);
    EXPECT_EQ(Boxes(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(m_list.GetHeaderImage(kCheck), CXListCtrl::kHeaderBoxEmpty);

    // Ticked by hand one by one: the header follows once the last is ticked.
    ClickCell(0, kCheck);
    ClickCell(1, kCheck);
    // Two of three ticked still shows the empty box; a partly ticked column has no picture of its
    // own.
    EXPECT_EQ(m_list.GetHeaderImage(kCheck), CXListCtrl::kHeaderBoxEmpty);
    ClickCell(2, kCheck);
    EXPECT_EQ(m_list.GetHeaderImage(kCheck), CXListCtrl::kHeaderBoxTicked);
    // A new row comes unticked; deleting it leaves all ticked again.
    AddRow(QStringLiteral("HEX"), QStringLiteral("03 "));
    EXPECT_EQ(m_list.GetHeaderImage(kCheck), CXListCtrl::kHeaderBoxEmpty);
    // No box changes here, yet the header must be worked out anew, because the one unticked row
    // has gone.
    m_list.DeleteItem(3);
    EXPECT_EQ(m_list.GetHeaderImage(kCheck), CXListCtrl::kHeaderBoxTicked);
    // A header without a box does nothing; an empty list never shows ticked.
    ClickHeader(0);
    EXPECT_EQ(Boxes(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(m_list.GetHeaderImage(0), 0);
    // Deleting from the bottom up keeps the remaining indexes valid.
    for (int row = 2; row >= 0; --row) {
        m_list.DeleteItem(row);
    }
    // "No row is unticked" would hold for an empty list too, so having no rows must count as not
    // ticked.
    EXPECT_EQ(m_list.GetHeaderImage(kCheck), CXListCtrl::kHeaderBoxEmpty);
}

TEST_F(XListCtrlTest, TheHeaderShowsBitmap198sImagesInTheMiddleOfItsSection) {
    // An empty list never shows a ticked header, so the click below needs a row to change the
    // picture.
    AddRow(QStringLiteral("HEX"), QStringLiteral("01 "));
    QHeaderView* header = m_list.horizontalHeader();
    // A 16-pixel image centred on this point has its corner 8 pixels up and to the left, so the
    // sampled pixel lies at box + (-2, +1).
    const QPoint box(header->sectionViewportPosition(kCheck) + header->sectionSize(kCheck) / 2,
                     header->height() / 2);
    // A pixel of the tick in image 2, which image 1 leaves white: (6, 9) of the 16 x 16 image.
    const QPoint tick = box - QPoint(8, 8) + QPoint(6, 9);
    // Each call paints the header anew, so the second reading shows the state after the click.
    const auto pixel = [&](QPoint at) { return header->viewport()->grab().toImage().pixel(at); };
    EXPECT_EQ(QColor(pixel(tick)), QColor(Qt::white));
    ClickHeader(kCheck);
    EXPECT_EQ(QColor(pixel(tick)), QColor(Qt::black));
}

TEST(CImageListTest, CutsBitmap198IntoThreeImagesWithMagentaTransparent) {
    // Pixmaps need a GUI application object, and this test has no fixture to set one up.
    QtApp();
    CImageList images;
    ASSERT_TRUE(images.Create(res::LoadBitmap(198), 16, QColor(255, 0, 255)));
    ASSERT_EQ(images.GetImageCount(), 3);
    EXPECT_EQ(images.GetImageSize(), QSize(16, 16));
    const QImage empty = images.GetImage(0).toImage();
    const QImage box = images.GetImage(1).toImage();
    const QImage ticked = images.GetImage(2).toImage();
    // Magenta pixels of the strip come out with alpha 0.
    EXPECT_EQ(qAlpha(empty.pixel(8, 8)), 0);
    EXPECT_EQ(qAlpha(box.pixel(0, 0)), 0);                      // outside the box
    EXPECT_EQ(QColor(box.pixel(1, 1)), QColor(128, 128, 128));  // its edge
    EXPECT_EQ(QColor(box.pixel(6, 9)), QColor(Qt::white));      // its face
    EXPECT_EQ(QColor(ticked.pixel(6, 9)), QColor(Qt::black));   // the tick
    EXPECT_TRUE(images.GetImage(3).isNull());
    EXPECT_FALSE(images.Create(res::LoadBitmap(198), 0, Qt::magenta));
    EXPECT_FALSE(images.Create(QPixmap(), 16, Qt::magenta));
}

TEST_F(XListCtrlTest, ScreenReadersSeeATableWithNamedCheckBoxes) {
    AddRow(QStringLiteral("HEX"), QStringLiteral("01 02 "));
    AddRow(QStringLiteral("ASCII"), QStringLiteral("abc"));
    QAccessibleInterface* table = Table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 2);
    EXPECT_EQ(cells->columnCount(), 3);
    // The header row first, then the rows.
    ASSERT_EQ(table->childCount(), 9);
    struct Child {
        int index;
        QAccessible::Role role;
        const char* name;
    };
    const Child children[] = {
        {0, QAccessible::ColumnHeader, "Type"},
        {1, QAccessible::ColumnHeader, "Value"},
        {2, QAccessible::CheckBox, "Send all rows"},
        {3, QAccessible::Cell, "HEX"},
        {4, QAccessible::Cell, "01 02 "},
        {5, QAccessible::CheckBox, "Send row 1"},
        {7, QAccessible::Cell, "abc"},
        {8, QAccessible::CheckBox, "Send row 2"},
    };
    for (const Child& c : children) {
        SCOPED_TRACE(c.index);
        QAccessibleInterface* child = table->child(c.index);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->role(), c.role);
        EXPECT_EQ(child->text(QAccessible::Name), QString::fromUtf8(c.name));
        // child() and indexOfChild() must undo each other.
        EXPECT_EQ(table->indexOfChild(child), c.index);
        EXPECT_EQ(child->parent()->object(), &m_list);
        EXPECT_FALSE(child->rect().isEmpty());
    }
    QAccessibleInterface* box = cells->cellAt(1, kCheck);
    ASSERT_NE(box, nullptr);
    // Compares pointers: a cell must be the same object whether it is reached by row and column,
    // by child index or, below, by a point.
    EXPECT_EQ(box, table->child(8));
    EXPECT_EQ(box->tableCellInterface()->rowIndex(), 1);
    // value(0) gives null on an empty list, so a missing header fails the comparison rather than
    // reading past the end.
    EXPECT_EQ(box->tableCellInterface()->columnHeaderCells().value(0), table->child(2));
    EXPECT_EQ(table->childAt(box->rect().center().x(), box->rect().center().y()), box);
    EXPECT_TRUE(box->state().checkable);
    EXPECT_FALSE(box->state().checked);
    ClickCell(1, kCheck);
    // The interface was fetched before the click, so it must read the state live.
    EXPECT_TRUE(box->state().checked);
    EXPECT_TRUE(box->state().selected);
    m_list.setEnabled(false);
    EXPECT_TRUE(box->state().disabled);
}

TEST_F(XListCtrlTest, ScreenReaderActionsDoWhatAClickDoes) {
    AddRow(QStringLiteral("HEX"), QStringLiteral("01 "));
    AddRow(QStringLiteral("HEX"), QStringLiteral("02 "));
    QAccessibleTableInterface* cells = Table()->tableInterface();
    // Toggle and press both flip the box: row 0 goes from 0 to 1 and back to 0.
    QAccessibleActionInterface* box = cells->cellAt(0, kCheck)->actionInterface();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    box->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(Boxes(), (std::vector<int>{1, 0}));
    box->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Boxes(), (std::vector<int>{0, 0}));

    // Header cells come first among the children, so a header's child index equals its column.
    QAccessibleInterface* headerBox = Table()->child(kCheck);
    EXPECT_FALSE(headerBox->state().checked);
    headerBox->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(Boxes(), (std::vector<int>{1, 1}));
    EXPECT_TRUE(headerBox->state().checked);

    // A text cell's press selects its row, as a click does; a plain header has nothing to do.
    QAccessibleActionInterface* text = cells->cellAt(1, 1)->actionInterface();
    text->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(m_list.currentRow(), 1);
    EXPECT_EQ(Boxes(), (std::vector<int>{1, 1}));
    // A plain header still has an action interface, which lists no actions; returning null instead
    // would crash this line.
    EXPECT_TRUE(Table()->child(0)->actionInterface()->actionNames().isEmpty());
    EXPECT_TRUE(cells->isRowSelected(1));
    EXPECT_EQ(cells->selectedRows(), QList<int>{1});
}

}  // namespace
