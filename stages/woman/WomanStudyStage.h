#pragma once
// WomanStudyStage: the woman world's study, the home-office stage under the name its scenes use.
#include "stages/man/HomeOfficeStageController.h"

class WomanStudyStage : public HomeOfficeStageController {
public:
    // Out of line, next to the class's registration, so that using the class links it.
    ~WomanStudyStage() override;
};
