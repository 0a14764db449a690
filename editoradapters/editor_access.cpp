/*
 * Both functions pass what the editor creates through one check, which raises on null and
 * otherwise moves ownership to the caller, so callers need no null test.
 */
#include "editoradapters/editor_access.h"

#include "platform/classlib/exceptions.h"

namespace {

template <class TObject>
std::unique_ptr<TObject> Opened(std::unique_ptr<TObject> object) {
    if (!object) throw classlib::Exception("The editor's buffer is closed");
    return object;
}

}  // namespace

std::unique_ptr<ide::TIEditReader> OpenReader(ide::TIEditorInterface& editor) {
    return Opened(editor.CreateReader());
}

std::unique_ptr<ide::TIEditWriter> OpenWriter(ide::TIEditorInterface& editor) {
    return Opened(editor.CreateUndoableWriter());
}
