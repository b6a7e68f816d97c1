#include "localisation/LocalisedUIInChildren.h"

#include "localisation/Localisation.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace hw {

void LocalisedUIInChildren::Configure(const Fields& fields) {
    fields.Get("texts", textPaths_);
}

void LocalisedUIInChildren::Awake() {
    for (const std::string& path : textPaths_) {
        GameObject* go = path.empty() ? gameObject() : gameObject()->FindChild(path);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        if (t)
            texts.emplace_back(t);
        else
            Log::Warning("LocalisedUIInChildren (" + gameObject()->name() + "): no text at '" +
                         path + "'");
    }
    textPaths_.clear();
    if (texts.empty()) Log::Warning("Не выставлен текст! (" + gameObject()->name() + ")");
    for (const Ref<Text>& ref : texts)
        if (Text* t = ref.get()) t->setText(Localisation::GetString(t->text(), this));
}

}  // namespace hw
