#include <gtest/gtest.h>

#include "platform/core/ComponentCast.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace hw;

namespace {
struct Shape : Component {};
struct Round : Shape {};
struct Square : Shape {};
struct Tagged {
    virtual ~Tagged() = default;
};
struct TaggedRound : Round, Tagged {};
}  // namespace

// What is asked of one class must not answer for another: each pair below is asked in turn,
// repeatedly, so that a remembered answer is used as often as a fresh one.
TEST(ComponentAs, AnswersAsTheCastDoesForEveryClassAndAskedType) {
    Round round;
    Square square;
    TaggedRound tagged;
    Component plain;
    Component* all[] = {&round, &square, &tagged, &plain};
    for (int pass = 0; pass < 3; ++pass)
        for (Component* c : all) {
            SCOPED_TRACE(pass);
            EXPECT_EQ(ComponentAs<Shape>(c), dynamic_cast<Shape*>(c));
            EXPECT_EQ(ComponentAs<Round>(c), dynamic_cast<Round*>(c));
            EXPECT_EQ(ComponentAs<Square>(c), dynamic_cast<Square*>(c));
            EXPECT_EQ(ComponentAs<Component>(c), c);
            EXPECT_EQ(ComponentAs<Tagged>(c), dynamic_cast<Tagged*>(c));  // across, not down
        }
    EXPECT_NE(ComponentAs<Tagged>(&tagged), nullptr);
    EXPECT_EQ(ComponentAs<Round>(nullptr), nullptr);
}

TEST(ComponentAs, GetComponentsStillFindEveryMatchInTheTree) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Square>();
    GameObject* child = GameObject::Create("child", root);
    Round* round = child->AddComponent<Round>();
    child->AddComponent<Square>();
    EXPECT_EQ(root->GetComponent<Round>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Round>(), round);
    EXPECT_EQ(root->GetComponentsInChildren<Shape>().size(), 3u);
    EXPECT_EQ(child->GetComponents<Square>().size(), 1u);
}
