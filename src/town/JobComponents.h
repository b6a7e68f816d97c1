#pragma once
namespace hw {
// Registers the components of builder workers, troops, collection pop-ups and the job parts of
// building labels under the names templates use.
void RegisterJobComponents();
}  // namespace hw
