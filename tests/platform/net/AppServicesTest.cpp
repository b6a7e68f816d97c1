#include <gtest/gtest.h>

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace hw;

TEST(Application, OpensWebAndStoreLinksOnly) {
    OpenedUrlCapture opened;
    LogCapture log;
    for (const char* url :
         {"https://example.com/game", "http://example.com", "market://search?q=pub:Quillmoss",
          "bazaar://details?id=com.example", "HTTPS://EXAMPLE.COM"})
        EXPECT_TRUE(Application::OpenURL(url)) << url;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "intent://x", "",
                            "example.com", "https://", "https:example.com",
                            "market:", "https://a.com/ b", "https://a.com/\n--x", "1http://a.com"})
        EXPECT_FALSE(Application::OpenURL(url)) << url;
    EXPECT_EQ(opened.urls(),
              (std::vector<std::string>{"https://example.com/game", "http://example.com",
                                        "market://search?q=pub:Quillmoss",
                                        "bazaar://details?id=com.example", "HTTPS://EXAMPLE.COM"}));
    EXPECT_EQ(log.Count("refused to open"), 11);
}

TEST(Application, QuitStopsTheRunningEngine) {
    Engine engine;
    int frames = 0;
    struct Counter : EngineSystem {
        int* frames;
        void OnFrameBegin() override {
            if (++*frames == 3) Application::Quit();
        }
    } counter;
    counter.frames = &frames;
    engine.AddSystem(&counter);
    engine.Run(10, 0.02f);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(frames, 3);
    engine.RemoveSystem(&counter);
}
