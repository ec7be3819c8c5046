/*
 * Gives code compile-time names for translation keys and, apart from them, a loadable asset that
 * holds the key list as data. The constants are plain text views that need no asset, so they can
 * be used before a load or without one. Instance() fetches the asset into a shared static
 * reference, and All() and Contains() then read that object's own list. The class does not compare
 * the two sides, so a key added to one has to reach the other separately. A lookup compares a
 * constant's text, not its name.
 */
#pragma once
// Keys: every key of the translation tables, as the asset "Localization/Keys" (which editor tools
// read) and as named constants for code: the key with "/", spaces and full stops turned into "_"
// and other punctuation dropped (Main_Whoops = "Main/Whoops", Styles_Scale0_8 = "Styles/Scale0.8",
// Main__0_income = "Main/ +{0}% income").
//
// Instance() loads the asset on first use (again after the resources registry was reset); null
// when the content file is missing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"

// An object carries only the serialized list on top of its base; the constants are static, add
// nothing to its size and are read as Keys::Main_Quit without an instance. Being constexpr static
// members they are implicitly inline, so many source files can include this header without
// duplicate definitions.
class Keys : public Engine::Asset {
public:
    // Path that Instance() passes to Resources::Load. It has the same shape as the constants below
    // but names the asset, not a translation, so it has to match where the content is stored.
    static constexpr std::string_view ResourceName = "Localization/Keys";

    // Reflected under this name in Keys.cpp, so a rename has to cover the ENGINE_SERIALIZE_FIELD
    // line too. Contains() relies on neither order nor uniqueness: an unsorted list or a repeated
    // entry gives the same answer, and an empty list answers false for every key.
    std::vector<std::string> keys;

    // The caller does not own the result and must not delete it. Test it for null before calling
    // All() or Contains(), since both read a member of the object.
    static Keys* Instance();
    // Returns a reference to the member, not a copy, so it is usable only while the asset object
    // lives; copy the vector to keep the keys longer.
    const std::vector<std::string>& All() const { return keys; }
    // Compares whole strings, case included: an entry "Main/Quit" does not make "Main/quit",
    // "Quit" or "Main" match. A miss visits every entry, so code that tests many keys at once may
    // do better with a set built from All().
    bool Contains(std::string_view key) const;

    // Main
    static constexpr std::string_view Main_Privacy_Settings = "Main/Privacy Settings";
    // The "/" and the space both end up as "_" here, so a name cannot be turned back into its key
    // by rule. Take the text from the constant instead of rebuilding it.
    static constexpr std::string_view Main_Data_Settings = "Main/Data Settings";
    static constexpr std::string_view Main_Boosters_completed = "Main/Boosters completed";
    // The braces belong to the key itself, so look it up before filling anything in: "Main/Level
    // up {0} in {1} tab" is the key, while the same text with values in place of {0} and {1} is a
    // different string. The name keeps just the digits 0 and 1.
    static constexpr std::string_view Main_Level_up_0_in_1_tab = "Main/Level up {0} in {1} tab";
    static constexpr std::string_view Main_Whoops = "Main/Whoops";
    static constexpr std::string_view Main_There_is_no_ads_available_right_now = "Main/There is no ads available right now";
    static constexpr std::string_view Main_Quit = "Main/Quit";
    // The closing "?" is part of the key although the name cannot show it; text without it is not
    // equal to this key.
    static constexpr std::string_view Main_Do_you_want_to_quit_the_game = "Main/Do you want to quit the game?";
    // The 0 in the name is the index from "{0}", not an amount: the name reads x0, the key reads
    // "x{0}".
    static constexpr std::string_view Main_x0_money = "Main/x{0} money";
    static constexpr std::string_view Main_Character = "Main/Character";
    static constexpr std::string_view Main_Select_Character = "Main/Select Character";
    static constexpr std::string_view Main_Room = "Main/Room";
    // Here "Living Room" is the text and "Main" the group. The constants further down that start
    // with Living_Room_ have it as the group, so Main_Living_Room and Living_Room_Table split at
    // different places.
    static constexpr std::string_view Main_Living_Room = "Main/Living Room";
    static constexpr std::string_view Main_Health = "Main/Health";
    static constexpr std::string_view Main_Career = "Main/Career";
    // Also the beginning of the longer Main_Unlock_Career_to_open_female_character. The two are
    // separate keys, and since equality covers the whole string neither stands in for the other.
    static constexpr std::string_view Main_Unlock_Career = "Main/Unlock Career";
    static constexpr std::string_view Main_Social = "Main/Social";
    static constexpr std::string_view Main_Unlock_Social = "Main/Unlock Social";
    static constexpr std::string_view Main_Boosters = "Main/Boosters";
    static constexpr std::string_view Main_Setting = "Main/Setting";
    static constexpr std::string_view Main_Privacy = "Main/Privacy";
    static constexpr std::string_view Main_Premium = "Main/Premium";
    static constexpr std::string_view Main_Shop = "Main/Shop";
    static constexpr std::string_view Main_Skin_Color = "Main/Skin Color";
    static constexpr std::string_view Main_Gift_Box = "Main/Gift Box";
    static constexpr std::string_view Main_Having_Fun = "Main/Having Fun?";
    static constexpr std::string_view Main_Tap_star_to_rate_us = "Main/Tap star to rate us";
    // The "!" is dropped from the name, so a second key "Main/Rate us" would also come out as
    // Main_Rate_us and fail to compile as a redeclared member. Keys that differ only in dropped
    // punctuation need names chosen apart.
    static constexpr std::string_view Main_Rate_us = "Main/Rate us!";
    static constexpr std::string_view Main_Watch_a_video_to_get = "Main/Watch a video to get";
    static constexpr std::string_view Main_New_Character = "Main/New Character";
    static constexpr std::string_view Main_Unlock_Career_to_open_female_character = "Main/Unlock Career to open female character";
    static constexpr std::string_view Main_Choose_the_skin_color_you_want = "Main/Choose the skin color you want";
    static constexpr std::string_view Main_You_can_change_in_Setting_later = "Main/You can change in Setting later";
    static constexpr std::string_view Main_Welcome_Back = "Main/Welcome Back";
    static constexpr std::string_view Main_While_away_you_earned = "Main/While away you earned";
    static constexpr std::string_view Main__0_income = "Main/ +{0}% income";

    // Common
    static constexpr std::string_view Common_Xh = "Common/Xh";
    // The X is an ordinary letter of the key, not a numbered placeholder, so brace-style
    // formatting finds nothing to replace in this text. Compare Main_x0_money, whose key does hold
    // "{0}".
    static constexpr std::string_view Common_Xm = "Common/Xm";
    static constexpr std::string_view Common_Xs = "Common/Xs";
    static constexpr std::string_view Common_Gems = "Common/Gems";
    static constexpr std::string_view Common_1_hour = "Common/1 hour";
    // A separate key from Common_1_hour. The class makes no choice between singular and plural, so
    // code that shows a count has to pick the constant itself; minutes and seconds below come in
    // the same pairs.
    static constexpr std::string_view Common_X_hours = "Common/X hours";
    static constexpr std::string_view Common_1_min = "Common/1 min";
    static constexpr std::string_view Common_X_mins = "Common/X mins";
    static constexpr std::string_view Common_1_sec = "Common/1 sec";
    static constexpr std::string_view Common_X_secs = "Common/X secs";
    static constexpr std::string_view Common_Money = "Common/Money";
    static constexpr std::string_view Common_Thank_you = "Common/Thank you";
    static constexpr std::string_view Common_Yes = "Common/Yes";
    static constexpr std::string_view Common_No = "Common/No";
    // Lower-case x followed by the placeholder "{0}", so this x is literal text in front of the
    // number, unlike the capital X in Common_X_secs.
    static constexpr std::string_view Common_x0_lvl = "Common/x{0} lvl";
    static constexpr std::string_view Common_Level = "Common/Level";
    static constexpr std::string_view Common_Select = "Common/Select";
    static constexpr std::string_view Common_Selected = "Common/Selected";
    static constexpr std::string_view Common_Unlock = "Common/Unlock";
    static constexpr std::string_view Common_OK = "Common/OK";
    static constexpr std::string_view Common_Free = "Common/Free";
    static constexpr std::string_view Common_Back = "Common/Back";
    static constexpr std::string_view Common_Claim_x0 = "Common/Claim x{0}";
    // The bare form, with no placeholder. Common_Claim_x0 is the one whose key has a slot for a
    // number, so the two are not interchangeable where an amount has to be shown.
    static constexpr std::string_view Common_Claim = "Common/Claim";
    static constexpr std::string_view Common_Get = "Common/Get";

    // Time
    static constexpr std::string_view Time_Hours = "Time/Hours";
    static constexpr std::string_view Time_Hour = "Time/Hour";
    static constexpr std::string_view Time_Minute = "Time/Minute";
    // There is no space between "{0}" and "Hours", so the name has no "_" there either. A key
    // "Time/{0} Hours" would be Time_0_Hours and a different entry.
    static constexpr std::string_view Time_0Hours = "Time/{0}Hours";
    static constexpr std::string_view Time_X_Days = "Time/X Days";
    static constexpr std::string_view Time_X_Day = "Time/X Day";
    // Differs from Common_X_hours in both group and letter case: "Time/X Hours" against "Common/X
    // hours". Swapping one for the other looks up another entry, even though the words read the
    // same.
    static constexpr std::string_view Time_X_Hours = "Time/X Hours";
    static constexpr std::string_view Time_X_Hour = "Time/X Hour";

    // Shop
    static constexpr std::string_view Shop_Restore = "Shop/Restore";
    static constexpr std::string_view Shop_Restore_Purchase = "Shop/Restore Purchase";
    static constexpr std::string_view Shop_Free_value = "Shop/Free value";
    static constexpr std::string_view Shop_Style = "Shop/Style";
    static constexpr std::string_view Shop_Clothes = "Shop/Clothes";
    static constexpr std::string_view Shop_Hairs = "Shop/Hairs";
    static constexpr std::string_view Shop_Accessories = "Shop/Accessories";
    static constexpr std::string_view Shop_X_of_production = "Shop/X of production";
    // The "%" is in the key but not in the name, while the space after it still gives the "_": "X%
    // off" becomes X_off.
    static constexpr std::string_view Shop_X_off = "Shop/X% off";
    static constexpr std::string_view Shop_Starter_Pack = "Shop/Starter Pack";

    // Spin
    static constexpr std::string_view Spin_Spin_Free = "Spin/Spin Free";
    static constexpr std::string_view Spin_Jackpot = "Spin/Jackpot";
    // Two placeholders stand side by side, so their digits run together: "{0}{1}" becomes 01,
    // which means index 0 followed by index 1 and not the number one. The colon is dropped and the
    // space after it supplies the "_" before 01.
    static constexpr std::string_view Spin_Remaining_01 = "Spin/Remaining: {0}{1}";
    // Only one placeholder here, against two in Spin_Remaining_01, so the two texts do not take
    // the same number of arguments.
    static constexpr std::string_view Spin_Next_Spin_0 = "Spin/Next Spin: {0}";

    // Tutorial
    static constexpr std::string_view Tutorial_Tap_to_unlock = "Tutorial/Tap to unlock";
    static constexpr std::string_view Tutorial_Tap_to_workout_faster = "Tutorial/Tap to workout faster";
    static constexpr std::string_view Tutorial_Upgrade_Boosters = "Tutorial/Upgrade Boosters";
    // The group ends at the first "/", so this belongs to Tutorial; the room name is just part of
    // the text.
    static constexpr std::string_view Tutorial_Visit_Living_Room = "Tutorial/Visit Living Room";
    static constexpr std::string_view Tutorial_Upgrade_quicker = "Tutorial/Upgrade quicker";

    // Vip
    static constexpr std::string_view Vip_Coming_Soon = "Vip/Coming Soon";
    static constexpr std::string_view Vip_Days_left_to_new_style = "Vip/Days left to new style";
    // The first Vip is the group and the second the start of the text, "Vip Styles". Dropping one
    // of them from the string would leave a different key.
    static constexpr std::string_view Vip_Vip_Styles = "Vip/Vip Styles";
    static constexpr std::string_view Vip_Upgrade_to_unlock_Vip_Styles = "Vip/Upgrade to unlock Vip Styles";
    static constexpr std::string_view Vip_Bonus_Summary = "Vip/Bonus Summary";
    // Group and text are the same word, so the key is "Vip/Vip" and not the bare "Vip".
    static constexpr std::string_view Vip_Vip = "Vip/Vip";
    static constexpr std::string_view Vip_Membership = "Vip/Membership";
    static constexpr std::string_view Vip_Subscribe = "Vip/Subscribe";
    static constexpr std::string_view Vip_Subscription_Terms = "Vip/Subscription Terms";
    static constexpr std::string_view Vip_Terms_Detailed = "Vip/Terms Detailed";
    static constexpr std::string_view Vip_Zephrane_Privacy_Policy = "Vip/Zephrane Privacy Policy";
    static constexpr std::string_view Vip_Pricing = "Vip/Pricing";
    // The "+" is dropped and directly follows the "/", so one "_" comes before the 0. In
    // Main__0_income a space stands between "/" and "+", which is where its second "_" comes from.
    static constexpr std::string_view Vip_0_Gems_Every_Day = "Vip/+{0} Gems Every Day";
    static constexpr std::string_view Vip_0_Mins_Worth_of_Income_Every_Day = "Vip/+{0} Mins Worth of Income Every Day";
    static constexpr std::string_view Vip_Remove_Ads = "Vip/Remove Ads";
    // The 2 is literal text, not an index: the key has no braces, so formatting cannot change the
    // factor it shows. A different factor needs either another key or another translation.
    static constexpr std::string_view Vip_x2_Revenue_Multiplier = "Vip/x2 Revenue Multiplier";
    static constexpr std::string_view Vip_Exclusive_Styles = "Vip/Exclusive Styles";
    static constexpr std::string_view Vip_Daily_Bonus = "Vip/Daily Bonus";
    // Ends in "!", which sets the key apart from the beginning of the two that follow: "New Style
    // in {0}" and "New Style Coming Soon" have no such mark.
    static constexpr std::string_view Vip_New_Style = "Vip/New Style!";
    // Takes one value in "{0}", whereas Vip_New_Style_Coming_Soon has no slot, so it can be shown
    // when there is no value to give.
    static constexpr std::string_view Vip_New_Style_in_0 = "Vip/New Style in {0}";
    static constexpr std::string_view Vip_New_Style_Coming_Soon = "Vip/New Style Coming Soon";

    // Notification
    static constexpr std::string_view Notification_New_style = "Notification/New style";
    // The whole English sentence is the key, so correcting a comma or a "!" here changes the key
    // and breaks the match with the table. To reword what players read, change the translation and
    // leave this string alone.
    static constexpr std::string_view Notification_It_will_never_be_easy_to_lose_weight_keep_it_up_You_are_half_done = "Notification/It will never be easy to lose weight, keep it up! You are half done!";
    // The comma vanishes from the name and the space after it gives a single "_", so "day,
    // success" becomes day_success.
    static constexpr std::string_view Notification_Persevere_a_little_bit_every_day_success_is_not_far_from_you = "Notification/Persevere a little bit every day, success is not far from you!";
    static constexpr std::string_view Notification_Go_find_your_wingman_and_have_fun_together = "Notification/Go find your wingman and have fun together!";
    static constexpr std::string_view Notification_Become_the_best_version_of_yourself = "Notification/Become the best version of yourself";
    static constexpr std::string_view Notification_Treadmill_is_missing_you = "Notification/Treadmill is missing you";

    // Styles
    static constexpr std::string_view Styles_Scale0_8 = "Styles/Scale0.8";

    // Assets
    static constexpr std::string_view Assets_Font = "Assets/Font";

    // Health
    static constexpr std::string_view Health_Obese = "Health/Obese";
    static constexpr std::string_view Health_Fat = "Health/Fat";
    static constexpr std::string_view Health_Average = "Health/Average";
    static constexpr std::string_view Health_Lean = "Health/Lean";
    static constexpr std::string_view Health_Athletic = "Health/Athletic";
    // The 101 is part of the title, with no braces in the key. Digits in a name are an index only
    // where the text has them inside "{}", so check the string before passing arguments.
    static constexpr std::string_view Health_Squat_101 = "Health/Squat 101";
    static constexpr std::string_view Health_Heathy_Drink = "Health/Heathy Drink";
    static constexpr std::string_view Health_Crunch_101 = "Health/Crunch 101";
    static constexpr std::string_view Health_Healthy_Protein = "Health/Healthy Protein";
    static constexpr std::string_view Health_Rope_Jump = "Health/Rope Jump";
    static constexpr std::string_view Health_Fruits = "Health/Fruits";
    static constexpr std::string_view Health_Vitamins = "Health/Vitamins";
    static constexpr std::string_view Health_Biceps_workout = "Health/Biceps workout";
    static constexpr std::string_view Health_Good_Sleep = "Health/Good Sleep";
    static constexpr std::string_view Health_Whole_Grains = "Health/Whole Grains";
    static constexpr std::string_view Health_Treadmill = "Health/Treadmill";
    static constexpr std::string_view Health_Personal_Trainer = "Health/Personal Trainer";
    static constexpr std::string_view Health_Meditation = "Health/Meditation";
    // A one-word text whose word also occurs in Social_Beach_walking; group, wording and case all
    // take part in the comparison, so the two never match each other.
    static constexpr std::string_view Health_Walking = "Health/Walking";
    static constexpr std::string_view Health_Swimming = "Health/Swimming";
    static constexpr std::string_view Health_Boxing = "Health/Boxing";
    static constexpr std::string_view Health_Flutter_kick = "Health/Flutter kick";
    static constexpr std::string_view Health_Dumbbell_exercise = "Health/Dumbbell exercise";
    static constexpr std::string_view Health_Jumping_Jack = "Health/Jumping Jack";
    static constexpr std::string_view Health_Dancing = "Health/Dancing";
    static constexpr std::string_view Health_Biking = "Health/Biking";
    static constexpr std::string_view Health_Spa_Salon = "Health/Spa Salon";
    static constexpr std::string_view Health_Congratulation_on_being_healtheir = "Health/Congratulation on being healtheir!";

    // Career
    static constexpr std::string_view Career_Online_College = "Career/Online College";
    // A shortened form that exists beside Career_Skilled_Time_Management. Both are keys of their
    // own, and removing one as a duplicate would break the code or data that uses it.
    static constexpr std::string_view Career_Skilled_Time_Mgmt = "Career/Skilled Time Mgmt";
    static constexpr std::string_view Career_Product_Mgmt_Expert = "Career/Product Mgmt Expert";
    // The text without "Job"; Career_Waiter_Job is a second key. Cashier has the same pair below.
    static constexpr std::string_view Career_Waiter = "Career/Waiter";
    static constexpr std::string_view Career_Congratulation_on_getting_a_new_job = "Career/Congratulation on getting a new job!";
    static constexpr std::string_view Career_Student = "Career/Student";
    static constexpr std::string_view Career_Math_101 = "Career/Math 101";
    static constexpr std::string_view Career_English_Course = "Career/English Course";
    static constexpr std::string_view Career_Science_Course = "Career/Science Course";
    static constexpr std::string_view Career_Social_Studies = "Career/Social Studies";
    static constexpr std::string_view Career_High_School_Diploma = "Career/High School Diploma";
    static constexpr std::string_view Career_Waiter_Job = "Career/Waiter Job";
    static constexpr std::string_view Career_Customer_Friendly = "Career/Customer Friendly";
    static constexpr std::string_view Career_Teamwork = "Career/Teamwork";
    static constexpr std::string_view Career_Skilled_Communicator = "Career/Skilled Communicator";
    // Longer sibling of Career_Online_College, with "School" as part of the text; pick by the
    // exact string the data holds.
    static constexpr std::string_view Career_Online_College_School = "Career/Online College School";
    static constexpr std::string_view Career_Hardworking = "Career/Hardworking";
    static constexpr std::string_view Career_Leadership_101 = "Career/Leadership 101";
    static constexpr std::string_view Career_Factory_Supervisor = "Career/Factory Supervisor";
    // Not a shorthand for Career_Factory_Supervisor: each has its own string and so its own entry
    // to look up.
    static constexpr std::string_view Career_Supervisor = "Career/Supervisor";
    static constexpr std::string_view Career_Planning_Enthusiast = "Career/Planning Enthusiast";
    static constexpr std::string_view Career_Skilled_Time_Management = "Career/Skilled Time Management";
    // Letter case passes unchanged from key to name, so HR stays in capitals in both.
    static constexpr std::string_view Career_HR_Specialist = "Career/HR Specialist";
    // Long counterpart of Career_Product_Mgmt_Expert, with the same rule: two strings, two keys.
    static constexpr std::string_view Career_Product_Management_Expert = "Career/Product Management Expert";
    static constexpr std::string_view Career_Bachelor_of_Science = "Career/Bachelor of Science";
    static constexpr std::string_view Career_Problem_Solver = "Career/Problem Solver";
    static constexpr std::string_view Career_Advanced_Leadership = "Career/Advanced Leadership";
    static constexpr std::string_view Career_Product_Director = "Career/Product Director";
    static constexpr std::string_view Career_MBA_School = "Career/MBA School";
    static constexpr std::string_view Career_Decisive = "Career/Decisive";
    static constexpr std::string_view Career_Visionary = "Career/Visionary";
    static constexpr std::string_view Career_Ultimate_Leadership = "Career/Ultimate Leadership";
    static constexpr std::string_view Career_People_empathy = "Career/People empathy";
    static constexpr std::string_view Career_Thinking_outside_the_box = "Career/Thinking outside the box";
    static constexpr std::string_view Career_CEO = "Career/CEO";
    static constexpr std::string_view Career_Cashier_Job = "Career/Cashier Job";
    static constexpr std::string_view Career_Cashier = "Career/Cashier";
    static constexpr std::string_view Career_Counting_Machine = "Career/Counting Machine";
    static constexpr std::string_view Career_Detail_Oriented = "Career/Detail Oriented";
    static constexpr std::string_view Career_Store_Manager = "Career/Store Manager";
    static constexpr std::string_view Career_Fashion_Lover = "Career/Fashion Lover";
    static constexpr std::string_view Career_Sketching_101 = "Career/Sketching 101";
    static constexpr std::string_view Career_Pattern_Making_101 = "Career/Pattern Making 101";
    static constexpr std::string_view Career_Fashion_Designer = "Career/Fashion Designer";
    static constexpr std::string_view Career_Bachelor_of_Design = "Career/Bachelor of Design";
    static constexpr std::string_view Career_Visualization_Expert = "Career/Visualization Expert";
    static constexpr std::string_view Career_Creativity_Enthusiast = "Career/Creativity Enthusiast";
    static constexpr std::string_view Career_Trend_catcher = "Career/Trend catcher";
    static constexpr std::string_view Career_Creative_Director = "Career/Creative Director";
    static constexpr std::string_view Career_Branding_Expert = "Career/Branding Expert";
    static constexpr std::string_view Career_Trendsetter = "Career/Trendsetter";
    static constexpr std::string_view Career_Luxury_Brand_Owner = "Career/Luxury Brand Owner";

    // Social
    static constexpr std::string_view Social_Congratulation_on_being_more_socially_active = "Social/Congratulation on being more socially active!";
    static constexpr std::string_view Social_Single = "Social/Single";
    // Contains the word of Social_Single, yet a search for "Social/Single" does not find it,
    // because entries are compared whole and not by substring.
    static constexpr std::string_view Social_Hot_Single = "Social/Hot Single";
    static constexpr std::string_view Social_In_relationship = "Social/In relationship";
    static constexpr std::string_view Social_Fashionista = "Social/Fashionista";
    static constexpr std::string_view Social_Classy_Lady = "Social/Classy Lady";
    static constexpr std::string_view Social_Dating_101 = "Social/Dating 101";
    static constexpr std::string_view Social_Pet_Friendly = "Social/Pet Friendly";
    static constexpr std::string_view Social_Dating_App = "Social/Dating App";
    static constexpr std::string_view Social_Dance_Class = "Social/Dance Class";
    static constexpr std::string_view Social_Get_used_car = "Social/Get used car";
    static constexpr std::string_view Social_Get_Girlfriend = "Social/Get Girlfriend";
    static constexpr std::string_view Social_Bowling = "Social/Bowling";
    static constexpr std::string_view Social_Go_to_cinema = "Social/Go to cinema";
    static constexpr std::string_view Social_Guitar_Club = "Social/Guitar Club";
    static constexpr std::string_view Social_Get_New_Car = "Social/Get New Car";
    static constexpr std::string_view Social_Live_Concerts = "Social/Live Concerts";
    static constexpr std::string_view Social_Amazing_Party_Host = "Social/Amazing Party Host";
    static constexpr std::string_view Social_Delux_Gym_Club = "Social/Delux Gym Club";
    static constexpr std::string_view Social_Luxury_Dinner = "Social/Luxury Dinner";
    static constexpr std::string_view Social_Visit_Art_Gallery = "Social/Visit Art Gallery";
    static constexpr std::string_view Social_Get_SUV_Premium = "Social/Get SUV Premium";
    static constexpr std::string_view Social_Luxury_Vacation = "Social/Luxury Vacation";
    static constexpr std::string_view Social_Persuation_Master = "Social/Persuation Master";
    static constexpr std::string_view Social_Influencer = "Social/Influencer";
    static constexpr std::string_view Social_Organizer = "Social/Organizer";
    static constexpr std::string_view Social_Exclusive_Golf_Club = "Social/Exclusive Golf Club";
    // Reads like "Social Media" but splits after Social: the key is "Social/Media Company Owner",
    // with "Media Company Owner" as the text.
    static constexpr std::string_view Social_Media_Company_Owner = "Social/Media Company Owner";
    static constexpr std::string_view Social_Get_Super_Yatch = "Social/Get Super Yatch";
    // No space inside "UltraRich", hence no "_" there. Adding one to the name would suggest a
    // space that the key does not have.
    static constexpr std::string_view Social_UltraRich_Club_Founder = "Social/UltraRich Club Founder";
    static constexpr std::string_view Social_UltraRich_Elder = "Social/UltraRich Elder";
    static constexpr std::string_view Social_Beach_walking = "Social/Beach walking";
    static constexpr std::string_view Social_Art_Class = "Social/Art Class";
    static constexpr std::string_view Social_Gardening_101 = "Social/Gardening 101";
    static constexpr std::string_view Social_Romantic_Cafe = "Social/Romantic Cafe";
    static constexpr std::string_view Social_Go_Camping = "Social/Go Camping";
    // The lower-case "class" is part of the key, while Social_Art_Class and Social_Dance_Class
    // have a capital C. Copy the case as it stands, since the comparison does not fold it.
    static constexpr std::string_view Social_Baking_class = "Social/Baking class";
    static constexpr std::string_view Social_Visiting_Museums = "Social/Visiting Museums";
    static constexpr std::string_view Social_Go_Shopping = "Social/Go Shopping";
    static constexpr std::string_view Social_Shoes_Collector = "Social/Shoes Collector";
    static constexpr std::string_view Social_Delux_Spa_Club = "Social/Delux Spa Club";
    static constexpr std::string_view Social_Visit_Fashion_Festival = "Social/Visit Fashion Festival";
    static constexpr std::string_view Social_Get_Diamond_Ring = "Social/Get Diamond Ring";
    static constexpr std::string_view Social_Fashion_festival_Sponsor = "Social/Fashion festival Sponsor";
    // Besides lacking "Fashion", this has a capital F where Social_Fashion_festival_Sponsor has a
    // small one, so the longer key does not even end with this text.
    static constexpr std::string_view Social_Festival_Sponsor = "Social/Festival Sponsor";
    static constexpr std::string_view Social_Generous_Donor = "Social/Generous Donor";

    // Living Room
    static constexpr std::string_view Living_Room_Chairs = "Living Room/Chairs";
    // The group name itself holds a space, so both underscores before Table stand for different
    // characters: "Living Room/Table" has a space first and the slash second.
    static constexpr std::string_view Living_Room_Table = "Living Room/Table";
    static constexpr std::string_view Living_Room_Dresser = "Living Room/Dresser";
    static constexpr std::string_view Living_Room_TV_Set = "Living Room/TV Set";
    static constexpr std::string_view Living_Room_Window = "Living Room/Window";
    static constexpr std::string_view Living_Room_Sofa = "Living Room/Sofa";
    static constexpr std::string_view Living_Room_Wall = "Living Room/Wall";
    static constexpr std::string_view Living_Room_Floor = "Living Room/Floor";
    // Small c in "console", as in the key; a name written with a capital would not compile, and a
    // string written with one would not match.
    static constexpr std::string_view Living_Room_Game_console = "Living Room/Game console";
    static constexpr std::string_view Living_Room_Bookcase = "Living Room/Bookcase";
    static constexpr std::string_view Living_Room_Speaker = "Living Room/Speaker";
    static constexpr std::string_view Living_Room_Painting = "Living Room/Painting";
    static constexpr std::string_view Living_Room_Piano = "Living Room/Piano";
    static constexpr std::string_view Living_Room_Villa = "Living Room/Villa";
    static constexpr std::string_view Living_Room_Telescope = "Living Room/Telescope";
    static constexpr std::string_view Living_Room_Pictures = "Living Room/Pictures";
    static constexpr std::string_view Living_Room_Long_chair = "Living Room/Long chair";
    static constexpr std::string_view Living_Room_Display = "Living Room/Display";
    static constexpr std::string_view Living_Room_Art_canvas = "Living Room/Art canvas";
    static constexpr std::string_view Living_Room_Clean_Bot = "Living Room/Clean Bot";
    static constexpr std::string_view Living_Room_Mat = "Living Room/Mat";
    static constexpr std::string_view Living_Room_Tree = "Living Room/Tree";
    static constexpr std::string_view Living_Room_TV_Stand = "Living Room/TV Stand";
    static constexpr std::string_view Living_Room_Violin = "Living Room/Violin";
    static constexpr std::string_view Living_Room_Jewelry = "Living Room/Jewelry";
    static constexpr std::string_view Living_Room_Penthouse = "Living Room/Penthouse";

private:
    // One reference shared by the whole program: inline lets the definition sit in the header
    // without each source file getting its own. It starts empty and is private, so Instance() is
    // the way to reach the asset through it.
    static inline Engine::Ref<Keys> _instance;
};
