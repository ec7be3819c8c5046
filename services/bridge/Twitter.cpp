/*
 * Drops the service type and the anchor position and hands the message and image path to the
 * Android share chooser.
 */
#include "services/bridge/Twitter.h"

#include "services/bridge/TwitterAndroid.h"

namespace Vesk {

void Twitter::Tweet(ServiceType serviceType, const std::string& message, const std::string& imagePath, float x,
                    float y) {
    (void)serviceType;
    (void)x;
    (void)y;
    TwitterAndroid::tweet(message, imagePath);
}

}  // namespace Vesk
