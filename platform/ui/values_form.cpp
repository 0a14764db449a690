/*
 * Builds the values dialog and runs it. ShowValues turns the lists into cells through NewCell,
 * waits in exec, then reads the cells back through CellText. The form itself only keeps its
 * layout: an event filter on the grid calls FormResize whenever the grid's width may have changed.
 */
#include "platform/ui/values_form.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include "platform/qttext/qt_text.h"

namespace {

constexpr int kKeyColumnWidth = 100;
constexpr int kGridLineWidth = 1;
constexpr int kEncodingRole = Qt::UserRole;

// Stores the encoding found in the text with the cell, so that CellText can encode the edited text
// the same way.
QTableWidgetItem* NewCell(std::string_view text) {
    auto* item = new QTableWidgetItem(DecodeText(text));
    item->setData(kEncodingRole, static_cast<int>(EncodingOf(text)));
    return item;
}

std::string CellText(const QTableWidget& grid, int row, int column) {
    const QTableWidgetItem* item = grid.item(row, column);
    // The grid gives null for a position that has no item; it reads as empty text.
    if (!item) return {};
    return EncodeText(item->text(), static_cast<TTextEncoding>(item->data(kEncodingRole).toInt()));
}

}  // namespace

TZedoDirGetValuesForm::TZedoDirGetValuesForm(QWidget* parent)
    : QDialog(parent),
      Panel(new QWidget(this)),
      btnClose(new QPushButton(QStringLiteral("&Close"), Panel)),
      StringGrid(new QTableWidget(0, 2, this)) {
    setWindowTitle(QStringLiteral("Enter Values"));
    resize(400, 240);

    Panel->setFixedWidth(75);
    btnClose->setGeometry(7, 17, 62, 31);
    btnClose->setDefault(true);
    // Accepting the dialog ends the exec call in ShowValues.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    StringGrid->horizontalHeader()->hide();
    StringGrid->verticalHeader()->hide();
    StringGrid->horizontalHeader()->setDefaultSectionSize(kKeyColumnWidth);
    StringGrid->setShowGrid(true);
    StringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    StringGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The layout sizes the grid, so the grid's own resize events are watched to fit the columns to
    // its final width.
    StringGrid->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(StringGrid, 1);
    layout->addWidget(Panel);
    FormResize();
}

bool TZedoDirGetValuesForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid && event->type() == QEvent::Resize) FormResize();
    // The event is passed on after the columns are set, so the grid still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

void TZedoDirGetValuesForm::showEvent(QShowEvent* event) {
    // The middle of the screen, not of the window that asked for the values: Qt would put a
    // dialog with a parent over that parent.
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
    QDialog::showEvent(event);
}

void TZedoDirGetValuesForm::FormResize() {
    StringGrid->setColumnWidth(0, kKeyColumnWidth);
    // In a grid 325 pixels wide the value column gets 325 - 100 - 3 = 222. The floor of 0 keeps a
    // grid narrower than the key column from asking for a negative width.
    StringGrid->setColumnWidth(
        1, std::max(0, StringGrid->width() - kKeyColumnWidth - 3 * kGridLineWidth));
}

void ShowValues(TZedoDirGetValuesForm& form, classlib::TStringList& keys,
                classlib::TStringList& values) {
    QTableWidget& grid = *form.Grid();
    // The rows must exist before setItem can fill them; the grid then owns the cells.
    grid.setRowCount(keys.Count());
    for (int row = 0; row < keys.Count(); ++row) {
        grid.setItem(row, 0, NewCell(keys.Strings(row)));
        grid.setItem(row, 1, NewCell(values.Strings(row)));
    }
    form.exec();
    // Moving off the cell commits an edit still open in it.
    grid.setCurrentIndex(QModelIndex());
    for (int row = 0; row < keys.Count(); ++row) {
        keys.SetString(row, CellText(grid, row, 0));
        values.SetString(row, CellText(grid, row, 1));
    }
}
