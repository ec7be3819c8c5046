#!/usr/bin/env bash
# check-no-devtools.sh <idle-life binary>: fails when the binary holds any developer tool, found by
# the names of their types (reflection names, type information and symbols all carry them).
set -euo pipefail
binary=$1
types=(DebugUI DebugCanvas DebugUtils QualityControl QualitySettingProperty EnumPropertyDropdown PatternTrigger
       BackdoorButton SpriteAtlasTool MasterToolSample MockCanvas EditorAd EditorMediation EditorStore
       EditorPurchaseSheet EditorRestoreSheet EditorShare EditorDialog EditorBannerAd Flickr ScreenRecorder
       FakeSpeedupTest HairCapture JsonStorageTest AutoAssignFields PostBuildSettings DisableForBuild
       NullifyForBuild DependencyInspector ObjectInspector IDChecker DevToolMenu ImGui)
found=()
for t in "${types[@]}"; do
  if grep -aq -- "$t" "$binary"; then found+=("$t"); fi
done
if [ ${#found[@]} -gt 0 ]; then
  echo "check-no-devtools: $binary holds developer types: ${found[*]}" >&2
  exit 1
fi
echo "check-no-devtools: $binary holds no developer type"
