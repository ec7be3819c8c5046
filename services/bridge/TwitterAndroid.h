#pragma once
// TwitterAndroid: the plugin's sharing class; tweet hands a message and an image path to the
// system's share chooser ("chooser"). Plugin errors reach the caller. Main thread only.
#include <string>

namespace Vesk {

class TwitterAndroid {
public:
    TwitterAndroid() = delete;

    static constexpr const char* JavaClassName = "com.tarnwick.vesk.twitter.Twitter";

    static void tweet(const std::string& message, const std::string& imagePath);
};

}  // namespace Vesk
