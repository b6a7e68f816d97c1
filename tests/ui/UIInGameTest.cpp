// Floating labels over scene objects: placement at the anchor's screen point, nearer labels
// drawn over farther ones, and records that go when their anchor or label does.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/ui/UiFixture.h"
#include "ui/UIInGame.h"

namespace hw {
namespace {

// Tests UIInGame with a tilted orthographic camera and a detached label template owned by the
// fixture. Each test places anchor objects, passes the template with an anchor's transform to
// AddInGameUI, then runs Step so that the manager can update before sibling order, screen position
// or the record list is read. SetUp must create the camera and manager before a label is added.
class UIInGameTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* camObject = GameObject::Create("Main Camera");
        camObject->setTag("MainCamera");
        camObject->transform().setLocalRotation(math::Euler(30, 45, 0));
        // The position is derived from the rotation set just above, so the order matters: backing
        // off 60 units along the view axis keeps the world origin in the centre of the view.
        camObject->transform().setLocalPosition(camObject->transform().localRotation() *
                                                Vec3(0, 0, -60));
        cam_ = camObject->AddComponent<Camera>();
        cam_->orthographic = true;
        cam_->orthographicSize = 12;
        manager_ = UIInGame::Create();
        label_ = GameObject::CreateDetached("Label");
        label_->AddComponent<RectTransform>()->sizeDelta = {80, 20};
        label_->AddComponent<Image>();
    }
    void TearDown() override {
        // The template is freed before the base fixture is torn down; left to the member's
        // destructor, it would outlive that teardown.
        label_.reset();
        UiTest::TearDown();
    }
    GameObject* Anchor(Vec3 at) {
        GameObject* go = GameObject::Create("Anchor");
        go->transform().setPosition(at);
        return go;
    }

    Camera* cam_ = nullptr;
    UIInGame* manager_ = nullptr;
    std::unique_ptr<GameObject> label_;
};

TEST_F(UIInGameTest, LabelsFollowTheirAnchorsAndNearerOnesAreDrawnOnTop) {
    // The camera looks from the -x/-z side: the anchor at +5 is farther than the one at -5.
    GameObject* far = Anchor({5, 0, 5});
    GameObject* near = Anchor({-5, 0, -5});
    GameObject* farLabel = UIInGame::AddInGameUI(label_.get(), &far->transform(), Vec3(0));
    GameObject* nearLabel = UIInGame::AddInGameUI(label_.get(), &near->transform(), Vec3(0));
    ASSERT_NE(farLabel, nullptr);
    EXPECT_EQ(farLabel->siblingIndex(), 0);
    // created in the other order, so the placement must reorder them
    UIInGame::RemoveInGameUI(&far->transform());
    Step();
    // Adding it again makes the far label the newer sibling, so creation order alone would draw it
    // over the near one.
    farLabel = UIInGame::AddInGameUI(label_.get(), &far->transform(), Vec3(0));
    Step();
    EXPECT_GT(nearLabel->siblingIndex(), farLabel->siblingIndex());
    EXPECT_LT(manager_->InGameUIs.front().depth, manager_->InGameUIs.back().depth);

    near->transform().setPosition({2, 0, -3});
    Step();
    // With a zero offset the label is expected one unit above its anchor, hence y = 1 for an
    // anchor at y = 0.
    Vec3 screen = cam_->WorldToScreenPoint(Vec3(2, 1, -3));
    Vec2 centre = ui::RectOf(nearLabel)->GetScreenRect().center();
    EXPECT_NEAR(centre.x, screen.x, 0.5f);
    EXPECT_NEAR(centre.y, screen.y, 0.5f);
}

TEST_F(UIInGameTest, RecordsGoWithTheirAnchorOrLabel) {
    GameObject* a = Anchor({0, 0, 0});
    GameObject* b = Anchor({1, 0, 0});
    GameObject* c = Anchor({2, 0, 0});
    GameObject* la = UIInGame::AddInGameUI(label_.get(), &a->transform(), Vec3(0));
    GameObject* lb = UIInGame::AddInGameUI(label_.get(), &b->transform(), Vec3(0));
    UIInGame::AddInGameUI(label_.get(), &c->transform(), Vec3(0));
    Step();
    // Held as a Ref because the label may be destroyed before the check below, which accepts
    // either a destroyed or an inactive label.
    Ref<GameObject> labelOfA = la;
    UIInGame::RemoveInGameUI(&GameObject::Create("Unlabelled")->transform());
    EXPECT_EQ(manager_->InGameUIs.size(), 3u) << "an anchor without a label changes nothing";
    // One record loses its anchor and another its label, so only the record of c may remain.
    GameObject::Destroy(a);
    GameObject::Destroy(lb);
    Step(2);
    ASSERT_EQ(manager_->InGameUIs.size(), 1u);
    EXPECT_EQ(manager_->InGameUIs[0].anchor.get(), c);
    EXPECT_FALSE(labelOfA && labelOfA->activeSelf()) << "the label of a lost anchor goes";
    UIInGame::RemoveInGameUI(&c->transform());
    Step();
    EXPECT_TRUE(manager_->InGameUIs.empty());
}

}  // namespace
}  // namespace hw
