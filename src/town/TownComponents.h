#pragma once
namespace hw {
// Registers the components of the town and its grid under the names templates use.
void RegisterTownComponents();
}  // namespace hw
