#pragma once
namespace hw {
// Makes the localisation components known to templates: Lang, LocalisedUIText,
// LocalisedTextMesh, LocalisedUIInChildren, FixPersian.
void RegisterLocalisationComponents();
}  // namespace hw
