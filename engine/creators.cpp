/*
 * Connects the creator calls to handlers supplied at construction: each request for source text is
 * forwarded to OnSource and the handler's result is returned unchanged. A leading flag tells the
 * handler which of two texts is wanted, so one handler serves both requests. Nothing is caught on
 * the way, so an exception from a handler reaches the caller of the creator.
 */
#include "engine/creators.h"

namespace {

// The style of both message boxes below: a single OK button.
constexpr unsigned kInformation = ui::MB_OK;

}  // namespace

TAutoProjectCreator::TAutoProjectCreator(TProjectSourceEvent onSource, TCreatorErrorEvent onError,
                                         ui::TUserInterface& ui)
    : OnSource(std::move(onSource)), OnError(std::move(onError)), ui_(ui) {}

std::string TAutoProjectCreator::NewProjectSource(const std::string& projectName) {
    // False asks for the project's source; NewOptionSource calls the same handler with true.
    // Swapping the flags would exchange the two texts without a compile error.
    return OnSource(false, projectName);
}

std::string TAutoProjectCreator::NewOptionSource(const std::string& projectName) {
    return OnSource(true, projectName);
}

void TAutoProjectCreator::NewProjectResource(ide::TIModuleInterface*) {
    ui_.MessageBox("Checked my module interface", "Title", kInformation);
}

// Takes the same handler type as TAutoModuleCreator, so one module handler can be given to both.
TAutoFileCreator::TAutoFileCreator(TModuleSourceEvent onSource, TCreatorErrorEvent onError)
    : OnSource(std::move(onSource)), OnError(std::move(onError)) {}

std::string TAutoFileCreator::NewModuleSource(const std::string& unitIdent,
                                              const std::string& formIdent,
                                              const std::string& ancestorIdent) {
    return OnSource(false, unitIdent, formIdent, ancestorIdent);
}

TAutoModuleCreator::TAutoModuleCreator(TModuleSourceEvent onSource, TCreatorErrorEvent onError,
                                       ui::TUserInterface& ui)
    : OnSource(std::move(onSource)), OnError(std::move(onError)), ui_(ui) {}

std::string TAutoModuleCreator::NewModuleSource(const std::string& unitIdent,
                                                const std::string& formIdent,
                                                const std::string& ancestorIdent) {
    return OnSource(false, unitIdent, formIdent, ancestorIdent);
}

std::string TAutoModuleCreator::NewIntfSource(const std::string& unitIdent,
                                              const std::string& formIdent,
                                              const std::string& ancestorIdent) {
    // True asks for the interface source, with the same three names in the same order as
    // NewModuleSource, which passes false. All three are strings, so a changed order would go
    // unnoticed by the compiler.
    return OnSource(true, unitIdent, formIdent, ancestorIdent);
}

void TAutoModuleCreator::FormCreated(ide::TIFormInterface*) {
    ui_.MessageBox("Checked my form interface", "Title", kInformation);
}
