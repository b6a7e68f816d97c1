/*
 * Ties the town to the game service. Start sends the town and a counter request when the device
 * has an account, while Onshow either opens the registration form or asks for the league data.
 * Requests pass through GSDATA, and their answers arrive in callbacks that update the preferences,
 * the panels and the town. The stored user name names the account in uploads and league requests,
 * so registration has to store it before it starts either. The last town text the service
 * confirmed and the one still under way are kept outside the component and decide whether an
 * upload is needed.
 */
#include "online/StartConnect.h"

#include <random>

#include "definitions/PrefKeys.h"
#include "localisation/Localisation.h"
#include "online/OnlineSettings.h"
#include "online/OnlineText.h"
#include "online/RestoredTown.h"
#include "online/mybuy.h"
#include "online/tablecontroler.h"
#include "platform/core/AppServices.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Culture.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/UtcClock.h"
#include "town/JobHooks.h"
#include "town/SceneTown.h"
#include "ui/UIDialogMessage.h"

namespace hw {

StartConnect* StartConnect::instance = nullptr;

namespace {

const online::Sender kSender{"StartConnect", true};

// The town save text the last upload carried while it is under way, so a second start does
// not send the same town again before the first answer.
std::string& SaveInFlight() {
    // A function static outlives the component, so a StartConnect made while an upload is still
    // under way sees the same text.
    static std::string text;
    return text;
}

// A live town gives its current state; without one the save file is read instead. A file that
// cannot be read gives an empty text, which SendSaveGame skips when no upload is under way,
// because the text in flight is then empty too.
std::string TownSaveText() {
    if (SceneTown::instance) return SceneTown::instance->getGameSave();
    auto text = Files::ReadAll(Files::Join(Files::DocumentsFolder(), "Config.xml"));
    return text ? *text : std::string();
}

void SetActive(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void StartConnect::Awake() {
    instance = this;
    const OnlineSettings& s = OnlineSettings::Get();
    serverUrl = s.serverUrl;
    bazaarUrl = s.storePage;
    gameversion = s.gameVersion;
}

// Another StartConnect may have taken over the pointer in its Awake before this one is destroyed;
// the test leaves that newer pointer in place.
void StartConnect::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool StartConnect::HasAccount() {
    return !prefs::username.Get().empty() && !prefs::pass.Get().empty();
}

void StartConnect::Start() {
    if (!HasAccount()) return;
    SendSaveGame();
    SendAmar();
}

void StartConnect::GSDATA(const std::string& PathName, const std::vector<std::string>& PostKeys,
                          const std::vector<std::string>& PostValues, online::Finished onFinished) {
    online::Send(kSender, instance ? instance->serverUrl : OnlineSettings::Get().serverUrl,
                 PathName, PostKeys, PostValues, std::move(onFinished));
}

void StartConnect::ShowNotice(const std::string& text) {
    SetActive(nonet, true);
    if (nonettext) nonettext->setText(text);
}

void StartConnect::HideNotice() {
    SetActive(nonet, false);
}

void StartConnect::SendSaveGame() {
    const std::string s = TownSaveText();
    if (s == prefs::saveTheGame.Get() || s == SaveInFlight()) return;
    SaveInFlight() = s;
    // Recorded only once the service has it, so a failed upload is sent again next time.
    GSDATA("savegame.php", {"username", "savegame"}, {prefs::username.Get(), s},
           [s](bool ok, const online::Response& r) {
               // Clears only its own text. If town A is being sent and town B follows before the
               // answer, the slot holds B; A's answer must leave it there, or B could be sent
               // twice.
               if (SaveInFlight() == s) SaveInFlight().clear();
               if (!ok) {
                   Log::Info("savegame: problem connecting");
               } else if (r.text == "ok") {
                   prefs::saveTheGame.Set(s);
                   // Kept on disk now: a game closed before its next save must not send the
                   // same town again at the next start.
                   PlayerPrefs::Save();
                   Log::Info("savegame: game has ben saved");
               } else {
                   // Any answer but "ok" leaves saveTheGame as it was, so the next call compares
                   // against the older text and sends the town again.
                   Log::Info("savegame: " + r.text);
               }
           });
}

void StartConnect::SendAmar() {
    const std::string& counter = OnlineSettings::Get().counterUrl;
    if (counter.empty()) return;
    GSDATA(counter, {}, {}, {});
}

void StartConnect::MarkAccount(const std::string& name) {
    prefs::username.Set(name);
    // Only its presence is read: a random marker, never the password or a digest of it.
    std::random_device rd;
    const char* hex = "0123456789abcdef";
    std::string marker;
    // Sixteen digits make the marker non-empty, which is what HasAccount tests. A draw of 26, for
    // example, leaves 10 and adds "a".
    for (int i = 0; i < 16; ++i) marker += hex[rd() % 16];
    prefs::pass.Set(marker);
    PlayerPrefs::Save();
}

void StartConnect::Onshow() {
    // Stays false until a league answer has been read to its end.
    cantoggle = false;
    SetActive(reg, false);
    SetActive(nonet, false);
    SetActive(uiupdate, false);
    SetActive(tops, false);
    if (!HasAccount()) {
        SetActive(reg, true);
        return;
    }
    ShowNotice(Localisation::GetString(kConnecting));
    mybuy::sendemtiyaz();
    GetServerInfo();
}

void StartConnect::setusername() {
    const std::string name = userinput ? userinput->text() : std::string();
    const std::string password = userPass ? userPass->text() : std::string();
    const std::string repeat = userPassRe ? userPassRe->text() : std::string();
    // A field element that is not there reads as empty and ends here too, so the code below can
    // use both password fields without testing them.
    if (password.empty() || repeat.empty() || name.empty()) {
        JobHooks::Alert(Localisation::GetString(kFillAll));
        return;
    }
    if (password != repeat) {
        JobHooks::Alert(Localisation::GetString(kPasswordsDiffer));
        return;
    }
    // The password is not kept on screen once it has gone.
    userPass->setText("");
    userPassRe->setText("");
    ShowNotice(Localisation::GetString(kConnecting));
    Ref<StartConnect> self(this);
    GSDATA("reguser.php", {"username", "pass"}, {name, password},
           [self, name](bool ok, const online::Response& r) {
               // The answer can come after the panel's owner is gone, so the reference is tested
               // before anything is touched.
               StartConnect* sc = self.get();
               if (!sc) return;
               if (!ok) {
                   if (sc->nonettext)
                       sc->nonettext->setText(Localisation::GetString(kConnectionProblem));
                   return;
               }
               if (r.text == "ok") {
                   // Must come before the two requests below: both take the user name from the
                   // preferences.
                   MarkAccount(name);
                   SetActive(sc->reg, false);
                   sc->ShowNotice(Localisation::GetString(kConnecting));
                   sc->GetServerInfo();
                   sc->SendSaveGame();
                   return;
               }
               const std::size_t bar = r.text.find('|');
               // Only the exact word before the first bar counts: "save|..." has its bar at 4 and
               // matches, while "saved|..." has it at 5 and is shown as an error text. Later bars
               // belong to the town.
               if (bar != std::string::npos && r.text.compare(0, bar, "save") == 0) {
                   const std::string save = r.text.substr(bar + 1);
                   if (save.empty()) {
                       sc->HideNotice();
                       return;
                   }
                   MarkAccount(name);
                   sc->Restore(save);
                   return;
               }
               sc->HideNotice();
               JobHooks::Alert(r.text);
           });
}

void StartConnect::Restore(const std::string& save) {
    std::string error;
    // The text is checked before anything is written, so one that does not read leaves the town on
    // this device as it was.
    if (!online::RestoredTownReads(save, error)) {
        Log::Warning("StartConnect: the town from the service does not read: " + error);
        HideNotice();
        JobHooks::Alert(Localisation::GetString(kRestoreUnreadable));
        return;
    }
    const bool written = SceneTown::instance ? SceneTown::instance->WriteToSave(save)
                                             : online::WriteRestoredTown(save);
    if (!written) {
        HideNotice();
        JobHooks::Alert(Localisation::GetString(kRestoreUnreadable));
        return;
    }
    // The service already has this town: no need to send it back.
    prefs::saveTheGame.Set(save);
    PlayerPrefs::Save();
    // Loading comes last, when the town is written and the preferences are flushed.
    SceneManager::LoadScene("Town");
}

void StartConnect::GetServerInfo() {
    Ref<StartConnect> self(this);
    GSDATA("legshow.php", {"username", "medal", "token"},
           {prefs::username.Get(), culture::General(SceneTown::emtiyaz.Target()),
            OnlineSettings::Get().token},
           [self](bool ok, const online::Response& r) {
               StartConnect* sc = self.get();
               if (!sc) return;
               if (!ok) {
                   sc->ShowNotice(Localisation::GetString(kConnectionProblem));
                   return;
               }
               // Hidden before the answer is read, because the failure branch below puts the
               // notice up again with its own text.
               sc->HideNotice();
               if (!sc->setData(r.text)) {
                   // An answer that does not read must not look like an empty success.
                   Log::Warning("StartConnect: the league answer does not read");
                   sc->ShowNotice(Localisation::GetString(kLeagueUnreadable));
                   return;
               }
               sc->cantoggle = true;
               if (tablecontroler::instance) tablecontroler::instance->SwitchFirstTab();
           });
}

// Reads the fields in order and applies them as it goes. Six fields are enough when the Gem count
// is 0; the seventh, the message, is required only with a grant.
bool StartConnect::setData(const std::string& strdata) {
    const std::vector<std::string> f = online::SplitKeep(strdata, '/');
    auto field = [&](std::size_t i) -> const std::string* {
        return i < f.size() ? &f[i] : nullptr;
    };
    const std::string* version = field(0);
    std::optional<std::int64_t> v = version ? online::ParseWholeNumber(*version) : std::nullopt;
    if (!v) return false;
    if (*v > gameversion) SetActive(uiupdate, true);
    if (!field(1)) return false;
    servertime = *field(1);
    // The service's moment is one the player cannot move: the game's clock runs on from it.
    if (std::optional<DateTime> now = online::ParseIsoTime(servertime)) UtcClock::Anchor(*now);
    // Once field 4 exists, fields 2 and 3 do as well, so they are used below without a test.
    if (!field(4)) return false;
    std::vector<std::string> rewards = online::SplitKeep(*field(4), ';');
    // Tested on the local list first, so a short one leaves the earlier legrewords untouched.
    // Eighteen texts need 17 semicolons; more than 18 are accepted.
    if (rewards.size() < 18) return false;
    legrewords = std::move(rewards);
    tablecontroler* table = tablecontroler::instance;
    if (table && !table->setleg(*field(2))) return false;
    if (table && !table->settops(*field(3))) return false;
    std::optional<std::int64_t> gems =
        field(5) ? online::ParseWholeNumber(*field(5)) : std::nullopt;
    // The limit keeps the cast to int in range: 3000000000 would parse as a 64-bit number but not
    // fit.
    if (!gems || *gems < 0 || *gems > 1000000000) return false;
    coinadded = static_cast<int>(*gems);
    if (coinadded > 0) {
        // Tested before the grant, so an answer with Gems but no message adds nothing to the town.
        if (!field(6)) return false;
        SceneTown::Gem.ChangeDelta(coinadded);
        // The callback may run later, when another answer has changed coinadded, so it carries its
        // own copy of the amount.
        const int granted = coinadded;
        auto thanks = [granted](int) {
            JobHooks::Alert(Localisation::GetStringWithValues("online_reward_received", granted));
        };
        const std::string button = Localisation::GetString("online_reward_button");
        const std::string title = Localisation::GetString("online_reward_title");
        if (UIDialogMessage::instance) {
            UIDialogMessage::Show(*field(6), button, title, nullptr, thanks, true);
        } else {
            JobHooks::Message(*field(6), button, title);
            thanks(0);
        }
    }
    // Saves after the grant, so that new Gems reach the town's file; this also runs when none were
    // given.
    if (SceneTown::instance) SceneTown::instance->Save();
    return true;
}

void StartConnect::onUpdateClick() {
    Application::OpenURL(bazaarUrl);
}

}  // namespace hw
