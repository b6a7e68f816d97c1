#pragma once
// A scene's table that translates fixed English names (building names, Gem pack names) into
// the interface language. Its text resource `trans` holds one element per entry with the
// attributes "key" (the English text) and "text" (its translation).
#include <map>
#include <string>

#include "platform/core/Component.h"

namespace hw {

class Lang : public Component {
    HW_COMPONENT(Lang)
  public:
    static Lang* instance;
    std::map<std::string, std::string> dictionary;
    // Resource path of the table; empty: "Localisation/Lang_" + the interface language.
    std::string trans;

    // The translation of `langkey`, or `langkey` itself when there is none.
    static std::string showtext(const std::string& langkey);

    void Configure(const Fields& fields) override;
    void Awake() override;
    // Fills the dictionary from table text; a repeated key stops the reading (logged).
    void Parse(const std::string& text, const std::string& source);
};

}  // namespace hw
