#pragma once
// The account side of the game service in the town: the registration panel, the save upload,
// the usage counter and the league request with its answer. The panel's elements live in the
// league dialog (tablecontroler builds them and hands them over).
//
// Answers, in short: registration "ok" (new account), "save|<town>" (an existing account: the
// town is checked with the town reader, written with the backup kept, and the town reloaded),
// anything else an error text shown to the player; the league answer is seven fields joined
// by "/" (version, server time, league block, ranking block, 18 reward texts, Gems granted, the
// message with them).
#include <string>
#include <vector>

#include "online/OnlineRequest.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace hw {

class StartConnect : public Component {
    HW_COMPONENT(StartConnect)
  public:
    static StartConnect* instance;

    std::string serverUrl;  // from the online settings
    std::string bazaarUrl;
    std::string servertime;
    int gameversion = 1;
    Ref<GameObject> nonet;
    Ref<Text> nonettext;
    Ref<GameObject> reg;
    Ref<InputField> userinput, userPass, userPassRe;
    Ref<GameObject> tops;
    Ref<GameObject> uiupdate;
    bool cantoggle = false;
    std::string leginfo;  // the league rules; empty: the language file's text
    std::vector<std::string> legrewords;
    int coinadded = 0;

    // The ids of the texts the player sees, in the language files.
    static constexpr const char* kConnecting = "online_connecting";
    static constexpr const char* kConnectionProblem = "online_connection_problem";
    static constexpr const char* kLeagueUnreadable = "online_league_unreadable";
    static constexpr const char* kFillAll = "online_fill_all";
    static constexpr const char* kPasswordsDiffer = "online_passwords_differ";
    static constexpr const char* kRestoreUnreadable = "online_restore_unreadable";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void GSDATA(const std::string& PathName, const std::vector<std::string>& PostKeys,
                       const std::vector<std::string>& PostValues, online::Finished onFinished);

    void SendSaveGame();
    void SendAmar();
    void GetServerInfo();
    void setusername();
    void Onshow();
    // False when the answer does not read; what was applied before the fault stays.
    bool setData(const std::string& strdata);
    void onUpdateClick();

    // Whether this device has an account ("username" and "pass" both set).
    static bool HasAccount();

  private:
    void ShowNotice(const std::string& text);
    void HideNotice();
    void Restore(const std::string& save);
    static void MarkAccount(const std::string& name);
    bool uploading_ = false;
};

}  // namespace hw
