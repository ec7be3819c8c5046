#pragma once
// WomanStudyStage: the woman world's study, the home-office stage under the name its scenes use.
#include "stages/man/HomeOfficeStageController.h"

class WomanStudyStage : public HomeOfficeStageController {};
