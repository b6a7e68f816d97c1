#pragma once
// Every document the game writes starts the same way: a UTF-8 declaration, then its root.
#include <pugixml.hpp>

namespace hw::xml {

// Appends the declaration and a root element named `rootName` to `doc`; returns the root.
inline pugi::xml_node StartDocument(pugi::xml_document& doc, const char* rootName) {
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    return doc.append_child(rootName);
}

}  // namespace hw::xml
