#pragma once
// A headless town with its whole interface (display, command bar, shop, dialogs, alert): the
// message box's questions are captured so a test can answer them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "jobs/JobsFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/GameUI.h"
#include "ui/UICommand.h"
#include "ui/UIDialogMessage.h"
#include "ui/alert.h"

namespace hw::test {

class TownUiTest : public JobsTest {
  protected:
    void SetUp() override {
        JobsTest::SetUp();
        startOptions.display = true;
        UIDialogMessage::ResetFlags();
        ui::messageBox = [this](const ui::MessageRequest& r, std::function<void(int)> a) {
            asked.push_back(r);
            answers.push_back(std::move(a));
        };
    }
    void TearDown() override {
        ui::messageBox = nullptr;
        UIDialogMessage::ResetFlags();
        JobsTest::TearDown();
    }

    // Answers the last question with the button `index` (-1: closed).
    void Answer(int index) {
        ASSERT_FALSE(answers.empty()) << "no question was asked";
        auto a = std::move(answers.back());
        answers.pop_back();
        if (a) a(index);
    }
    std::string AlertText() const {
        return alert::instance && alert::instance->alerttext ? alert::instance->alerttext->text()
                                                             : "";
    }
    double Gold() const { return SceneTown::Gold.Target(); }
    double Elixir() const { return SceneTown::Elixir.Target(); }
    double Gem() const { return SceneTown::Gem.Target(); }

    // A press and release on an interface element's centre, a frame each.
    void TapOn(Component* c) {
        Vec2 p = ui::RectOf(c->gameObject())->GetScreenRect().center();
        inject::Press(p);
        Step();
        inject::Release(p);
        Step();
    }

    std::vector<ui::MessageRequest> asked;
    std::vector<std::function<void(int)>> answers;
};

}  // namespace hw::test
