/*
 * Narrows the experts it is given to the project and form experts of one page and offers them as
 * icons, with the current one's comment below. The constructor fills listed_ and the list's rows
 * in step, so a row number is also an index into listed_. ShowComment follows the current row and
 * switches OK on or off, and Chosen turns that row back into an expert after the dialog was
 * accepted.
 */
#include "host/window/new_items_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/qttext/qt_text.h"

namespace {

bool ListedInNewItems(ide::TIExpert& expert) {
    const ide::TExpertStyle style = expert.GetStyle();
    return (style == ide::esProject || style == ide::esForm) && expert.GetPage() == "New";
}

}  // namespace

QIcon IconOfGlyph(classlib::HICON glyph) {
    if (!glyph) return {};
    QPixmap picture;
    // The format is named, so bytes in another image format fail to load and leave the picture
    // null.
    picture.loadFromData(reinterpret_cast<const uchar*>(glyph->Data.data()),
                         uint(glyph->Data.size()), "ICO");
    return picture.isNull() ? QIcon() : QIcon(picture);
}

TNewItemsDialog::TNewItemsDialog(QWidget* parent, const std::vector<ide::TIExpert*>& experts)
    : QDialog(parent),
      items_(new QListWidget),
      comment_(new QLabel(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setObjectName(QStringLiteral("NewItems"));
    setWindowTitle(QStringLiteral("New Items"));
    items_->setViewMode(QListView::IconMode);
    items_->setIconSize(QSize(32, 32));
    items_->setGridSize(QSize(96, 72));
    items_->setMovement(QListView::Static);
    items_->setResizeMode(QListView::Adjust);
    items_->setWordWrap(true);
    for (ide::TIExpert* expert : experts) {
        if (!ListedInNewItems(*expert)) continue;
        // Added only after the filter and together with its row; a skipped expert in listed_ would
        // shift each later row's expert.
        listed_.push_back(expert);
        auto* item = new QListWidgetItem(IconOfGlyph(expert->GetGlyph()),
                                         DecodeText(expert->GetName()), items_);
        item->setToolTip(DecodeText(expert->GetComment()));
    }
    comment_->setWordWrap(true);

    // The one page there is: the experts that make new things.
    auto* pages = new QTabWidget(this);
    // The list was made without a parent; the tab widget takes ownership of it here.
    pages->addTab(items_, QStringLiteral("New"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addWidget(comment_);
    layout->addWidget(buttons_);
    resize(420, 300);

    connect(items_, &QListWidget::currentRowChanged, this, &TNewItemsDialog::ShowComment);
    connect(items_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // With no experts there is no row to select and no signal, so the direct call below is what
    // disables OK.
    if (!listed_.empty()) items_->setCurrentRow(0);
    ShowComment();
}

void TNewItemsDialog::ShowComment() {
    const int row = items_->currentRow();
    const bool picked = row >= 0 && row < int(listed_.size());
    comment_->setText(picked ? DecodeText(listed_[std::size_t(row)]->GetComment()) : QString());
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(picked);
}

ide::TIExpert* TNewItemsDialog::Chosen() const {
    const int row = items_->currentRow();
    // The row stays current after Cancel, so the result has to be checked as well.
    if (result() != QDialog::Accepted || row < 0 || row >= int(listed_.size())) return nullptr;
    return listed_[std::size_t(row)];
}
