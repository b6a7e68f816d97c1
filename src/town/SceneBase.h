#pragma once
// The base of the scene controllers (town, battle, editor): which scene runs, whether a town
// file is being read, and the file's name, version and packing.
#include <string>

#include "platform/core/Component.h"

namespace hw {

enum class SceneType { None = -1, Town = 0, World = 1, Battle = 2, Edit = 3, Test = 4, Max = 5 };

class SceneBase : public Component {
    HW_COMPONENT(SceneBase)
  public:
    SceneType sceneType = SceneType::None;
    bool InLoading = false;  // saving is suppressed while a town file is read
    int UpdateCount = 0;
    bool UseEncryption = false;  // the packed form of the town file
    bool bFirstRun = false;
    std::string configFilename = "Config.xml";
    int ConfigVersion = 1;

    void Configure(const Fields& fields) override;
    void Update() override { SceneStep(); }

    // The per-frame step every scene shares (the back key in the town).
    virtual void SceneStep();
    virtual void Save();
    virtual void Load();
    virtual void GainExp(int exp);

    // Stores the scene type and makes this controller the ground's scene.
    void Init(SceneType _sceneType);
    // Answer of the exit question: the first button saves and quits.
    void MessageBoxResult(int result);
};

}  // namespace hw
