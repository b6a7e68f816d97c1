// The row components of the league dialog.
#include "definitions/PrefKeys.h"
#include "online/LeagueLook.h"
#include "online/leghandler.h"
#include "online/legtop.h"
#include "online/userleg.h"
#include "online/userui.h"
#include "platform/core/GameObject.h"

namespace hw {

namespace {

template <class T>
void Find(Component* owner, Ref<T>& ref, const char* child) {
    if (ref) return;
    if (GameObject* go = owner->gameObject()->FindChild(child)) ref = go->GetComponent<T>();
}

void ShowTier(const Ref<Image>& icon, const std::vector<Color>& icons, int league) {
    if (!icon) return;
    const int tier = online::TierIndex(league);
    const bool known = tier >= 0 && tier < static_cast<int>(icons.size());
    icon->gameObject()->SetActive(known);
    if (known) icon->color = icons[static_cast<std::size_t>(tier)];
}

void SetText(const Ref<Text>& t, const std::string& s) {
    if (t) t->setText(s);
}

}  // namespace

void leghandler::Bind() {
    Find(this, logo, "Logo");
    Find(this, name, "Name");
    Find(this, gemtext, "Gem");
    Find(this, sign, "Sign");
    if (!back) back = gameObject()->GetComponent<Image>();
}

void leghandler::Start() {
    if (myleg && back) {
        back->color = Color::White();
        // Dark text, so the white row stays readable.
        for (const Ref<Text>& t : {name, gemtext, sign})
            if (t) t->color = Color{0.1f, 0.1f, 0.12f, 1};
    }
    ShowTier(logo, legimages, leglevel);
    SetText(name, online::LeagueName(legnames, leglevel));
    SetText(sign, online::DivisionSign(leglevel));
    legimages.clear();
    legnames.clear();
}

void legtop::Bind() {
    Find(this, logo, "Logo");
    Find(this, name, "Name");
    Find(this, gemtext, "Gem");
    Find(this, sign, "Sign");
}

void legtop::topRes() {
    ShowTier(logo, legimages, leglevel);
    SetText(name, online::LeagueName(legnames, leglevel));
    SetText(sign, online::DivisionSign(leglevel));
}

void userleg::Bind() {
    Find(this, pos, "Pos");
    Find(this, name, "Name");
    Find(this, credit, "Credit");
    Find(this, getgem, "Gem");
    if (!backimg) backimg = gameObject()->GetComponent<Image>();
}

void userleg::Start() {
    if (name && name->text() == prefs::username.Get()) name->color = mycolor;
}

void userui::Bind() {
    Find(this, pos, "Pos");
    Find(this, name, "Name");
    Find(this, credit, "Credit");
    Find(this, legimg, "LegImg");
    Find(this, legsign, "LegSign");
    if (!back) back = gameObject()->GetComponent<Image>();
}

void userui::Start() {
    if (myui && back) back->color = mycolor;
    ShowTier(legimg, legimages, leglevel);
    SetText(legsign, online::DivisionSign(leglevel));
    legimages.clear();
    legnames.clear();
}

}  // namespace hw
