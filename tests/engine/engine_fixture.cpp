/*
 * Builds engines on the fixture's host and reads back what a run left behind. RunText returns its
 * engine after Run has finished, so Value can still query the keys that the macro set.
 */
#include "engine_fixture.h"

std::unique_ptr<TZedoDirerator> EngineTest::NewEngine(const std::string& macroName,
                                                      const std::string& callPath) {
    return std::make_unique<TZedoDirerator>(nullptr, Host, macroName, callPath);
}

std::unique_ptr<TZedoDirerator> EngineTest::RunText(std::string_view text,
                                                    const std::string& name) {
    const std::string path = Dir.Write(name, std::string(text));
    // The engine gets the full path as the macro name and the bare file name as the call path.
    auto engine = NewEngine(path, name);
    engine->Run();
    return engine;
}

std::string EngineTest::Value(TZedoDirerator& engine, const std::string& key) {
    bool found = false;
    std::string value;
    engine.KeyLookup(key, &found, value);
    // The flag decides, not the text: a key known with an empty value gives "".
    return found ? value : "<undefined>";
}

std::vector<std::string> EngineTest::BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : UI.Boxes) {
        if (!box.IsError) texts.push_back(box.Text);
    }
    return texts;
}
