#include "platform/ide/form_restore.h"

#include <utility>
#include <vector>

namespace ide {

void RestoreForm(TDesignForm& form, const TFormObject& snapshot) {
    while (!form.Root->Children.empty()) form.Delete(form.Root->Children.back());
    form.Root->Properties = snapshot.Properties;
    // Made in the order the form text lists them, and each named as soon as it is made, so
    // that a name the IDE gives a later one is never one that a component already holds.
    std::vector<std::pair<const TFormObject*, std::shared_ptr<TDesignComponent>>> stack;
    const auto pushChildren = [&stack](const TFormObject& object,
                                       const std::shared_ptr<TDesignComponent>& parent) {
        for (auto child = object.Children.rbegin(); child != object.Children.rend(); ++child) {
            stack.push_back({&*child, parent});
        }
    };
    pushChildren(snapshot, form.Root);
    while (!stack.empty()) {
        const auto [object, parent] = stack.back();
        stack.pop_back();
        const std::shared_ptr<TDesignComponent> made =
            form.Create(parent, object->ClassName, 0, 0, 0, 0);
        form.Rename(*made, object->Name);
        made->Properties = object->Properties;
        pushChildren(*object, made);
    }
    form.Modified = true;
}

}  // namespace ide
