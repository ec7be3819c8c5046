#pragma once
// Twitter: sharing a message with an image. Whatever the service and the anchor position, the
// device shows its share chooser with the message and the image path (TwitterAndroid); the
// service type and position only matter on platforms with their own share sheets.
// Plugin errors reach the caller. Main thread only.
#include <string>

namespace Vesk {

class Twitter {
public:
    Twitter() = delete;

    enum class ServiceType { Twitter = 0, Weibo = 1 };

    static void Tweet(ServiceType serviceType, const std::string& message, const std::string& imagePath, float x = 0.0f,
                      float y = 0.0f);
};

}  // namespace Vesk
