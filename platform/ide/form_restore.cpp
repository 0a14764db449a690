#include "platform/ide/form_restore.h"

#include <utility>
#include <vector>

#include "platform/ide/class_descriptions.h"

namespace ide {

std::shared_ptr<TDesignComponent> AddFormObject(TDesignForm& form,
                                                const std::shared_ptr<TDesignComponent>& parent,
                                                const TFormObject& object) {
    std::shared_ptr<TDesignComponent> top;
    // Each is named as soon as it is made, so that a name the IDE gives a later one is never
    // one that a component already holds.
    std::vector<std::pair<const TFormObject*, std::shared_ptr<TDesignComponent>>> stack{
        {&object, parent}};
    while (!stack.empty()) {
        const auto [next, holder] = stack.back();
        stack.pop_back();
        const std::shared_ptr<TDesignComponent> made =
            form.Create(holder, next->ClassName, 0, 0, 0, 0);
        if (IsFormName(next->Name) && !form.Find(next->Name)) form.Rename(*made, next->Name);
        made->Properties = next->Properties;
        if (!top) top = made;
        for (auto child = next->Children.rbegin(); child != next->Children.rend(); ++child) {
            stack.push_back({&*child, made});
        }
    }
    form.Modified = true;
    return top;
}

void RestoreForm(TDesignForm& form, const TFormObject& snapshot) {
    while (!form.Root->Children.empty()) form.Delete(form.Root->Children.back());
    form.Root->Properties = snapshot.Properties;
    for (const TFormObject& child : snapshot.Children) AddFormObject(form, form.Root, child);
    form.Modified = true;
}

}  // namespace ide
