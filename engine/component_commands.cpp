// The component commands: making, finding and choosing the component the following lines work
// on, reading a property into a value, and loading a picture into an image.
#include "engine/zedodir.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/graphics.h"
#include "platform/classlib/sysutils.h"
#include "platform/ide/model.h"
#include "platform/ide/picture_data.h"

// Expects a type, a parent and four integers; items after the sixth are ignored. Everything is
// parsed before the current component is dropped, so a badly formed command leaves that component
// in place.
void TZedoDirerator::DoCreateComponent(const std::string& args) {
    classlib::TStringList items;
    SplitArgs(items, args);
    if (items.Count() < 2) {
        ReportError("Badly formed CreateComponent " + args);
        return;
    }
    const std::string type(classlib::Trim(items.Strings(0)));
    const std::string parent(classlib::Trim(items.Strings(1)));
    TInterfaceRef<ide::TIComponentInterface> container;
    if (parent == "it") {
        if (Context->CurComponent) {
            // container gives up a reference of its own when it goes out of scope. Without this
            // AddRef it would use up the one the context holds, which DropComponent lets go of
            // separately.
            Context->CurComponent->AddRef();
            container.reset(Context->CurComponent);
        } else {
            ReportError("CreateComponent bad parent: it is null");
        }
    } else if (!parent.empty() && Context->CurForm) {
        container.reset(Context->CurForm->FindComponent(parent));
    }
    int bounds[4];
    bool made = items.Count() >= 6;
    // Stops at the first item that is no integer. The bounds after it stay unset, which is why
    // they are read only when made is still true.
    for (int i = 0; made && i < 4; ++i)
        made = classlib::TryStrToInt(items.Strings(2 + i), bounds[i]);
    if (!made) {
        ReportError("Badly formed CreateComponent " + args);
        return;
    }
    if (!Context->CurForm) return;
    // When the parent is "it", the component dropped here is also the container of the new one;
    // the reference taken above keeps it alive through the CreateComponent call.
    Context->DropComponent();
    Context->CurComponent = Context->CurForm->CreateComponent(container.get(), type, bounds[0],
                                                              bounds[1], bounds[2], bounds[3]);
}

// Takes args whole as the name, without the trimming that DoCreateComponent does. The old
// component is let go before the lookup, so a name that is not found does not leave the following
// lines working on the earlier component.
void TZedoDirerator::DoFindComponent(const std::string& args) {
    Context->DropComponent();
    if (Context->CurForm) Context->CurComponent = Context->CurForm->FindComponent(args);
}

void TZedoDirerator::DoFindFormComponent(const std::string&) {
    Context->DropComponent();
    if (Context->CurForm) Context->CurComponent = Context->CurForm->GetFormComponent();
}

// Steps from the current component down to one of its children by 0-based index. With 3 children,
// 2 is the last index accepted and 3 is reported. After any reported error sub is still null, so
// the following lines have no current component rather than the parent.
void TZedoDirerator::DoGetSubComponent(const std::string& args) {
    ide::TIComponentInterface* sub = nullptr;
    int index = -1;
    if (!classlib::TryStrToInt(args, index)) {
        ReportError("GetSubComponent bad index " + args);
        index = -1;
    }
    if (!Context->CurComponent) ReportError("GetSubComponent: but currently NULL");
    if (Context->CurComponent && index != -1) {
        const int count = Context->CurComponent->GetComponentCount();
        if (index >= 0 && index < count) {
            sub = Context->CurComponent->GetComponent(index);
        } else {
            ReportError("GetSubComponent out of bounds: only " + std::to_string(count) + " not " +
                        args + " subcomponents");
        }
    }
    // The parent is dropped only after the child has been fetched from it, since GetComponent is
    // called on the parent.
    Context->DropComponent();
    Context->CurComponent = sub;
}

void TZedoDirerator::DoGetProp(const std::string& args) {
    classlib::TStringList items;
    SplitArgs(items, args);
    if (items.Count() != 2) {
        ReportError("GetProp bad arguments: need prop,key not " + args);
        return;
    }
    std::string value;
    // A missing component or designer is not reported: the key is still set, to an empty string,
    // so it cannot keep a value from an earlier GetProp.
    if (Context->CurComponent && Context->CurDesigner) {
        value = GetPropertyText(Context->CurComponent, Context->CurDesigner, items.Strings(0));
    }
    SetVal(items.Strings(1), value);
}

namespace {

// These two overloads give LoadPicture one call for both picture types. An icon tells of failure
// through its result.
bool LoadFromResource(classlib::TIcon& icon, const classlib::TResourceModule& module,
                      std::string_view name) {
    return icon.LoadFromResource(module, name);
}

bool LoadFromResource(classlib::TBitmap& bitmap, const classlib::TResourceModule& module,
                      std::string_view name) {
    // This call's outcome is not looked at, so a failure can reach LoadPicture only as an
    // exception.
    bitmap.LoadFromResourceName(module, name);
    return true;
}

}  // namespace

template <class TPicture>
void TZedoDirerator::LoadPicture(const std::string& args, std::string_view notFound) {
    const std::shared_ptr<ide::TDesignComponent> image =
        Context->CurComponent->GetComponentHandle();
    // The class name is compared exactly, so a component of a class derived from TImage is refused
    // too.
    if (!image || image->ClassName != "TImage") {
        ReportError("Component is not a TImage");
        return;
    }
    // front() needs at least one character, so an empty argument becomes a space and is then tried
    // as a file name.
    const std::string source = args.empty() ? " " : args;
    TPicture picture;
    bool ok;
    try {
        // "*IDE" loads the resource named IDE from the host's package; without the star the whole
        // text is a file name.
        if (source.front() == '*') {
            ok = LoadFromResource(picture, *Host.Package, std::string_view(source).substr(1));
        } else {
            picture.LoadFromFile(source);
            ok = true;
        }
    } catch (const classlib::Exception&) {
        // A load that raises and one that returns false end in the same message, and since the
        // picture is stored only after this test, the image keeps the one it had.
        ok = false;
    }
    if (!ok) {
        ReportError(std::string(notFound));
        return;
    }
    // Set on the component itself, not through an editor, and the form learns of it, or the
    // picture would be lost at the next save.
    image->Store("Picture.Data", ide::TFormValue::OfBinary(ide::PictureData(picture)),
                 ide::TFormValue::OfBinary(""));
}

void TZedoDirerator::DoIcon(const std::string& args) {
    LoadPicture<classlib::TIcon>(args,
                                 "Icon resource not found. Use one of *SCRPLUS,*IDE,*SCRHOTS,"
                                 "*SCRICON1, 2 or 3 or a filename");
}

void TZedoDirerator::DoBitmap(const std::string& args) {
    LoadPicture<classlib::TBitmap>(args, "Icon resource not found. Use *SCRPLUS or a filename");
}
