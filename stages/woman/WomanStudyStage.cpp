/*
 * Registers the study stage for reflection, with the home-office controller as its base.
 */
#include "stages/woman/WomanStudyStage.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(WomanStudyStage) { reflect.Base<HomeOfficeStageController>(); }

WomanStudyStage::~WomanStudyStage() = default;
