// The component editors of the designer: the verbs on a component's context menu.
#include <algorithm>

#include "platform/classlib/strings.h"
#include "platform/ide/design_intf.h"
#include "platform/ide/model.h"

namespace ide {

namespace {

// Verbs as a table of texts and actions, so that the list can change between calls.
class TVerbEditor : public TComponentEditor {
  public:
    // Run captures the editor that built it, so a verb must not outlive that editor.
    struct TVerb {
        std::string Text;
        std::function<void()> Run;
    };

    // The list is built anew for each call, so a count or an index holds only until the component
    // changes: a page control offers three verbs with no active page and four with one.
    int GetVerbCount() override { return static_cast<int>(Verbs().size()); }
    std::string GetVerb(int index) override {
        const std::vector<TVerb> verbs = Verbs();
        return index >= 0 && index < static_cast<int>(verbs.size())
                   ? verbs[static_cast<std::size_t>(index)].Text
                   : "";
    }
    void ExecuteVerb(int index) override {
        // The local list keeps the running action alive while it changes the component, and an
        // index left over from a longer list falls outside the check and does nothing.
        const std::vector<TVerb> verbs = Verbs();
        if (index >= 0 && index < static_cast<int>(verbs.size()))
            verbs[static_cast<std::size_t>(index)].Run();
    }

    TVerbEditor(std::shared_ptr<TDesignComponent> component, std::shared_ptr<TDesignForm> form)
        : component_(std::move(component)), form_(std::move(form)) {}

  protected:
    // The verbs as the component stands now; none once it has left its form.
    virtual std::vector<TVerb> Verbs() = 0;
    // Form is a weak reference, so a component whose form is gone locks to null and fails the
    // comparison too.
    bool OnForm() const { return component_->Form.lock() == form_; }

    std::shared_ptr<TDesignComponent> component_;
    std::shared_ptr<TDesignForm> form_;
};

// The name must be one that the description of the component's class lists, because the pointer
// found is dereferenced at once.
const TPropertyDescription& PropertyOf(const TDesignForm& form, const TDesignComponent& component,
                                       std::string_view name) {
    return *form.DescriptionOf(component).FindProperty(name);
}

// Keeps no page of its own: the active page is looked up again from the ActivePage property
// whenever a verb needs it.
class TPageControlEditor : public TVerbEditor {
  public:
    using TVerbEditor::TVerbEditor;

  protected:
    std::vector<TVerb> Verbs() override {
        if (!OnForm()) return {};
        std::vector<TVerb> verbs = {{"New &Page", [this] { NewPage(); }},
                                    {"Next Page", [this] { Step(+1); }},
                                    {"Previous Page", [this] { Step(-1); }}};
        // Delete Page comes last so that its coming and going leaves the indices of the other
        // three verbs alone.
        if (Active()) verbs.push_back({"&Delete Page", [this] { DeletePage(); }});
        return verbs;
    }

  private:
    // A page control read from a file may name any component as its active page: only one of
    // its own pages counts.
    std::shared_ptr<TDesignComponent> Active() const {
        const TFormValue active =
            component_->Value(PropertyOf(*form_, *component_, "ActivePage"), "ActivePage");
        for (const auto& page : PagesOf(*component_)) {
            if (classlib::SameText(page->Name, active.Text)) return page;
        }
        return nullptr;
    }
    // A null page stores an empty name, which is how the control is left when its only page is
    // deleted.
    void Activate(const std::shared_ptr<TDesignComponent>& page) {
        component_->Store("ActivePage", TFormValue::OfIdentifier(page ? page->Name : ""),
                          TFormValue::OfIdentifier(""));
    }
    void NewPage() {
        const std::int64_t width =
            component_->Value(PropertyOf(*form_, *component_, "Width"), "Width").Integer;
        const std::int64_t height =
            component_->Value(PropertyOf(*form_, *component_, "Height"), "Height").Integer;
        // The page sits at 4, 24 and is 8 narrower and 28 lower than the control, so a control of
        // 300 by 200 gets a page of 292 by 172. The floor of 0 keeps a very small control from
        // asking for a negative size.
        const auto page = form_->Create(component_, "TTabSheet", 4, 24,
                                        static_cast<int>(std::max<std::int64_t>(width - 8, 0)),
                                        static_cast<int>(std::max<std::int64_t>(height - 28, 0)));
        // The caption is the page's name, which can be read only once Create has returned the
        // page.
        page->Store("Caption", TFormValue::OfString(page->Name), TFormValue::OfString(""));
        Activate(page);
    }
    // From no page shown, Next shows the first and Previous the last.
    void Step(int by) {
        const auto pages = PagesOf(*component_);
        if (pages.empty()) return;
        const int count = static_cast<int>(pages.size());
        const auto at = std::find(pages.begin(), pages.end(), Active());
        // With no active page the index starts just outside the list, so that one step lands on an
        // end: of three pages, Next goes from -1 to 0 and Previous from 3 to 2.
        const int index =
            at == pages.end() ? (by > 0 ? -1 : count) : static_cast<int>(at - pages.begin());
        // Adding count before the second remainder is needed because % keeps the sign: from page 0
        // of three, Previous gives -1, then 2. Next from page 2 gives 3, then 0.
        Activate(pages[static_cast<std::size_t>(((index + by) % count + count) % count)]);
    }
    // The page after the deleted one is shown, or the one before when it was the last.
    void DeletePage() {
        const auto active = Active();
        if (!active) return;
        const auto pages = PagesOf(*component_);
        const auto at = std::find(pages.begin(), pages.end(), active);
        // The neighbour is picked from the list as it stood before the deletion. With pages A, B
        // and C, deleting B shows C, deleting C shows B, and deleting an only page leaves null.
        const std::shared_ptr<TDesignComponent> next =
            at + 1 != pages.end() ? *(at + 1) : (at != pages.begin() ? *(at - 1) : nullptr);
        form_->Delete(active);
        Activate(next);
    }
};

class TImageEditor : public TVerbEditor {
  public:
    using TVerbEditor::TVerbEditor;

  protected:
    // The verb depends only on the component being on its form, so it is offered whether or not a
    // picture is set.
    std::vector<TVerb> Verbs() override {
        if (!OnForm()) return {};
        return {{"&Clear Picture", [this] {
                     component_->Store("Picture.Data", TFormValue::OfBinary(""),
                                       TFormValue::OfBinary(""));
                 }}};
    }
};

}  // namespace

std::unique_ptr<TComponentEditor> GetComponentEditor(
    const std::shared_ptr<TDesignComponent>& component, TFormDesigner* designer) {
    // A null designer, or one that is not a TDesigner, gives null here and so no editor.
    auto* own = dynamic_cast<TDesigner*>(designer);
    const std::shared_ptr<TDesignForm> form = own ? own->Form() : nullptr;
    // The form is tested before the comparison because a component without a form also locks to
    // null and would match a null form.
    if (!form || !component || component->Form.lock() != form) return nullptr;
    // Class names are compared exactly, so a class derived from one of these gets no editor here.
    if (component->ClassName == "TPageControl") {
        return std::make_unique<TPageControlEditor>(component, form);
    }
    if (component->ClassName == "TImage") {
        return std::make_unique<TImageEditor>(component, form);
    }
    return nullptr;
}

}  // namespace ide
