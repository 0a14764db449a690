// A form drawn from what the designer holds: each component as its widget, in its place, with
// its caption or text, nested as placed, and none of it taking input.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "host/window/form_view.h"

namespace {

using ide::TDesignComponent;
using ide::TFormValue;

std::shared_ptr<TDesignComponent> Component(
    std::string className, std::string name, std::vector<ide::TFormProperty> properties,
    std::vector<std::shared_ptr<TDesignComponent>> children = {}) {
    auto component = std::make_shared<TDesignComponent>();
    component->ClassName = std::move(className);
    component->Name = std::move(name);
    component->Properties = std::move(properties);
    component->Children = std::move(children);
    return component;
}

ide::TFormProperty Int(std::string name, int value) {
    return {std::move(name), TFormValue::OfInteger(value)};
}

ide::TFormProperty Str(std::string name, std::string value) {
    return {std::move(name), TFormValue::OfString(std::move(value))};
}

class FormViewTest : public ::testing::Test {
  protected:
    FormViewTest() {
        form = Component(
            "TMainForm", "MainForm",
            {Str("Caption", "Main window"), Int("ClientWidth", 400), Int("ClientHeight", 300)},
            {Component("TButton", "btnOk",
                       {Int("Left", 8), Int("Top", 16), Int("Width", 75), Int("Height", 25),
                        Str("Caption", "&OK")}),
             Component("TEdit", "edName", {Int("Left", 100), Int("Top", 16), Str("Text", "Zed")}),
             Component("TMemo", "mmNotes",
                       {Int("Left", 8),
                        Int("Top", 200),
                        {"Lines", TFormValue::OfStringList({"one", "two"})}}),
             Component("TGroupBox", "gbOptions",
                       {Int("Left", 8), Int("Top", 50), Int("Width", 200), Int("Height", 120),
                        Str("Caption", "Options")},
                       {Component("TCheckBox", "cbFast",
                                  {Int("Left", 10),
                                   Int("Top", 20),
                                   Str("Caption", "Fast"),
                                   {"Checked", TFormValue::OfIdentifier("True")}})}),
             Component("TPageControl", "pages", {Int("Left", 220), Int("Top", 50)},
                       {Component("TTabSheet", "TabSheet1", {Str("Caption", "First")}),
                        Component("TTabSheet", "TabSheet2", {Str("Caption", "Second")})}),
             Component("TTimer", "Timer1", {Int("Left", 300), Int("Top", 8)}),
             Component("TLabel", "lbName",
                       {Int("Left", 8), Int("Top", 180), Str("Caption", "&Name && more:")}),
             Component("TPanel", "ButtonPanel",
                       {Int("Left", 0),
                        Int("Top", 200),
                        Int("Width", 328),
                        Int("Height", 41),
                        {"Align", TFormValue::OfIdentifier("alBottom")},
                        {"BevelOuter", TFormValue::OfIdentifier("bvNone")}},
                       {Component("TButton", "btnCancel", {Int("Left", 240), Int("Top", 8)})})});
        view.Show(form.get());
    }

    template <class TWidget>
    TWidget* Drawn(const char* name) {
        auto* widget = dynamic_cast<TWidget*>(view.ComponentWidget(QString::fromLatin1(name)));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    std::shared_ptr<TDesignComponent> form;
    TFormView view;
};

TEST_F(FormViewTest, EachComponentIsItsWidgetInItsPlaceWithItsText) {
    auto* ok = Drawn<QPushButton>("btnOk");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->geometry(), QRect(8, 16, 75, 25));
    EXPECT_EQ(ok->text(), "&OK");
    auto* name = Drawn<QLineEdit>("edName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Zed");
    EXPECT_EQ(name->geometry(), QRect(100, 16, 121, 21));  // the size an edit is placed with
    EXPECT_TRUE(name->isReadOnly());
    auto* notes = Drawn<QPlainTextEdit>("mmNotes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->toPlainText(), "one\ntwo");
    auto* timer = Drawn<QLabel>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->text(), "Timer1");
    EXPECT_EQ(timer->geometry(), QRect(300, 8, 28, 28));
}

TEST_F(FormViewTest, AlignedComponentsTakeTheirSideAndLabelsShowTheirMarkedLetters) {
    auto* panel = Drawn<QFrame>("ButtonPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), QRect(0, 300 - 41, 400, 41));  // across the bottom
    EXPECT_EQ(panel->frameStyle(), int(QFrame::NoFrame));
    EXPECT_EQ(Drawn<QPushButton>("btnCancel")->parentWidget(), panel);
    EXPECT_EQ(Drawn<QLabel>("lbName")->text(), "Name & more:");
}

TEST_F(FormViewTest, ComponentsNestAsPlaced) {
    auto* group = Drawn<QGroupBox>("gbOptions");
    auto* fast = Drawn<QCheckBox>("cbFast");
    ASSERT_TRUE(group && fast);
    EXPECT_EQ(group->title(), "Options");
    EXPECT_EQ(fast->parentWidget(), group);
    EXPECT_EQ(fast->pos(), QPoint(10, 20));
    EXPECT_TRUE(fast->isChecked());
    auto* pages = Drawn<QTabWidget>("pages");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(1), "Second");
}

TEST_F(FormViewTest, TheFormIsItsCaptionOverItsClientAreaAndTakesNoInput) {
    QWidget* frame = view.ComponentWidget(QStringLiteral("MainForm"));
    ASSERT_NE(frame, nullptr);
    auto* caption = frame->findChild<QLabel*>(QStringLiteral("caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Main window");
    auto* client = frame->findChild<QWidget*>(QStringLiteral("client"));
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->size(), QSize(400, 300));
    EXPECT_EQ(Drawn<QPushButton>("btnOk")->parentWidget(), client);
    for (QWidget* widget : frame->findChildren<QWidget*>()) {
        EXPECT_TRUE(widget->testAttribute(Qt::WA_TransparentForMouseEvents))
            << widget->objectName().toStdString();
        EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus) << widget->objectName().toStdString();
    }
}

TEST_F(FormViewTest, DrawingAgainShowsWhatTheFormHoldsNow) {
    form->Children.erase(form->Children.begin());
    form->Properties[0].Value.Text = "Renamed";
    view.Show(form.get());
    EXPECT_EQ(view.ComponentWidget(QStringLiteral("btnOk")), nullptr);
    EXPECT_EQ(view.ComponentWidget(QStringLiteral("MainForm"))
                  ->findChild<QLabel*>(QStringLiteral("caption"))
                  ->text(),
              "Renamed");
    view.Show(nullptr);
    EXPECT_EQ(view.ComponentWidget(QStringLiteral("MainForm")), nullptr);
}

}  // namespace
