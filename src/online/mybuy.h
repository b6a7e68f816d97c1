#pragma once
// The second sender, kept across scenes: the medal report. One instance lives for the whole
// program; one made by a later scene removes itself.
//
// The report (sendemtiyaz) goes when the account exists and the town's medal score, truncated,
// differs from the last one the service took; it is recorded only once the transfer completed,
// and a failed one waits a while before the next try.
#include <string>
#include <vector>

#include "online/OnlineRequest.h"
#include "platform/core/Component.h"

namespace hw {

class mybuy : public Component {
    HW_COMPONENT(mybuy)
  public:
    static mybuy* instance;
    std::string serverUrl;

    static constexpr float kRetryAfterFailure = 30;  // seconds of real time

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static void GSDATA(const std::string& PathName, const std::vector<std::string>& PostKeys,
                       const std::vector<std::string>& PostValues, online::Finished onFinished);
    // The medal report (the town's sendemtiyaz); its guard makes calling it often cheap.
    static void sendemtiyaz();
    // Makes the program's instance when there is none.
    static void Ensure();
    // Forgets the report under way and the wait after a failure (tests).
    static void ResetStatics();
};

}  // namespace hw
