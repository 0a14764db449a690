/*
 * Builds the dialog without an owner, blocks until it closes, then copies the box's text out
 * whatever the result was.
 */
#include "expert/chooser_entry.h"

#include <QComboBox>
#include <QFile>

#include "expert/Quorvex_demo.h"

int QuorvexShowChooser(const char* macroFolder, ui::TUserInterface* ui, std::string* macro) {
    TQuorvexDemo QuorvexDemo(nullptr, {macroFolder, ui, os::TProgramSearch::BesideThisProgram()});
    const int result = QuorvexDemo.exec();
    *macro = QFile::encodeName(QuorvexDemo.cbCustom->currentText()).toStdString();
    return result;
}
