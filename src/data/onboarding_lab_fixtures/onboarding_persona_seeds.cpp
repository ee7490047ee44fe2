#include "data/onboarding_lab_fixtures/onboarding_demo_seeds.h"
#include "data/onboarding_lab_fixtures/onboarding_seed_parts.h"

namespace OnboardingSeedParts {
namespace {

const char* const kPersonaFlagNow = "Flag it for you right away.";
const char* const kPersonaMorningNote = "Bring it to your morning note.";
const char* const kPersonaLogQuietly = "Log it quietly, no need to flag.";

OnboardingDemoSeed buildFounderSeed()
{
    Json seed = Json::object();
    seed["footprintLocations"] = Json::array();
    seed["subjects"] = Json::array(
        {subject("subject-uptimely", "Uptimely", "competitor"),
         subject("subject-api-reliability", "API reliability and uptime tooling", "topic"),
         subject("subject-dev-malhotra", "Dev Malhotra", "person")});
    seed["competitors"] =
        Json::array({competitor("competitor-uptimely", "Uptimely", "@uptimely",
                                "The rival your buyers compare you with most often.", true),
                     competitor("competitor-pingbase", "Pingbase", "@pingbase",
                                "Ships fast and courts the same engineering teams as you.", true),
                     competitor("competitor-statuscraft", "Statuscraft", "@statuscraft",
                                "A smaller, less frequent mention.", false)});
    seed["importantDates"] = Json::array(
        {importantDate("date-infra-summit-talk", "Your talk at Infra Summit", 20),
         importantDate("date-tracewell-v2-launch", "The public launch of Tracewell 2", 40),
         importantDate("date-seed-anniversary", "One year since your seed round", 85)});
    seed["goals"] = Json::array(
        {goal("goal-watch-1", "Know what Uptimely and Pingbase ship every week",
              "Watch Uptimely and Pingbase and summarize what they ship each week.",
              "competitor moves tracked",
              "You said you keep hearing about rivals' launches from your customers first."),
         goal("goal-watch-2", "Catch stories about Tracewell before the press calls",
              "Watch the news for Tracewell and flag any story before it spreads.",
              "mentions caught",
              "You said a reporter's call should never be the first you hear of a story."),
         goal("goal-watch-3", "Hear what infrastructure engineers say about reliability tooling",
              "Follow what infrastructure engineers say about reliability tooling on X.",
              "conversations tracked",
              "You said your best product ideas come from engineers complaining in public."),
         goal("goal-machinery-1", "Reply to founders and engineers who reach out",
              "Draft replies to founders and engineers who write to me, for my approval.",
              "drafts prepared", "You said good conversations die in your inbox."),
         goal("goal-machinery-2", "Keep a steady run of thought-leadership posts on X",
              "Draft two or three posts on reliability each week and queue them for me.",
              "drafts queued", "You said you post in bursts and then go quiet for weeks."),
         goal("goal-machinery-3", "Draft the monthly investor update ready to send",
              "Draft my monthly investor update from the month's numbers and news.",
              "updates drafted", "You said the investor update always slips to the last day.")});
    seed["connectionPlanRows"] = {
        {"connected", Json::array({connectionRow(
                          "twitter", "X (Twitter)",
                          "Already connected. I am reading what engineers say about reliability.",
                          texts({"goal-watch-3"}))})},
        {"needed",
         Json::array({connectionRow("linkedin", "LinkedIn",
                                    "I need this to watch what Uptimely and Pingbase post.",
                                    texts({"goal-watch-1"})),
                      connectionRow("gmail", "Gmail",
                                    "I need this to draft replies to the people who write to you.",
                                    texts({"goal-machinery-1"}))})},
        {"optional",
         Json::array({connectionRow("news", "News", "I can read the press about Tracewell as well.",
                                    texts({"goal-watch-2"}))})}};
    seed["watchSections"] = Json::array(
        {watchSection("twitter", "What engineers say on X", "twitter",
                      watchRow("watch-twitter-tracewell", "Mentions of @tracewellhq",
                               "@tracewellhq",
                               "I read your mentions and reliability talk as they arrive.", 0,
                               Json::array(), texts({"goal-watch-3"}))),
         watchSection("linkedin", "Rivals on LinkedIn", "linkedin",
                      watchRow("watch-linkedin-rivals",
                               "Uptimely and Pingbase posts and changelogs", "Uptimely, Pingbase",
                               "I watch your rivals' pages so no launch surprises you.", 360,
                               cadences({360, 1440}), texts({"goal-watch-1"}))),
         watchSection("news", "Press about Tracewell", "news",
                      watchRow("watch-news-tracewell", "Stories mentioning Tracewell", "Tracewell",
                               "I read the press so you hear about a story before a reporter "
                               "calls.",
                               360, cadences({360, 1440}), texts({"goal-watch-2"})))});
    seed["planSheets"] =
        planSheets(120, "Direct and technical", texts({"goal-machinery-2"}), 1, 2, 3,
                   "How technical should these posts get?",
                   texts({"Keep them readable for any founder", "Go deep for engineers"}),
                   "Go deep for engineers");
    seed["rulesFlag"] =
        Json::array({flagRule("urgent-mention", "Someone influential criticises Tracewell",
                              "critical", texts({"twitter", "news"}), kPersonaFlagNow),
                     flagRule("competitor-ship", "Uptimely or Pingbase ships something new",
                              "important", texts({"linkedin"}), kPersonaMorningNote),
                     flagRule("routine-mention", "A routine mention with nothing to act on",
                              "routine", texts({"twitter"}), kPersonaLogQuietly)});
    seed["rulesSkip"] =
        Json::array({skipRule("spam-mentions", "Spam or bot replies", texts({"twitter"}))});
    seed["rulesJudgeText"] =
        "When in doubt, I lean toward flagging things for you rather than staying quiet.";
    seed["rulesFloorLabels"] =
        texts({"Never miss a critical mention", "Never send without your approval"});
    seed["personaConnections"] = Json::array(
        {personaConnection("twitter", true, "Engineers talk about reliability on X first.",
                           "required"),
         personaConnection("linkedin", true, "Your rivals announce their launches here.",
                           "optional"),
         personaConnection("gmail", false, "I can draft replies to the people who write to you.",
                           "optional")});
    seed["researchSubsteps"] = researchSubsteps(
        "You founded Tracewell after leading infrastructure at a mid-size fintech, and you "
        "write about API reliability.",
        texts({"You led infrastructure at a mid-size fintech",
               "You founded Tracewell to fix API reliability",
               "You write publicly about reliability"}),
        "You have been posting about rate limiting, and your thread on distributed traces was "
        "well received.",
        texts({"You post about rate limiting", "Your distributed tracing thread did well",
               "Engineers share your posts"}),
        "Uptimely and Pingbase are the rivals people name beside you; Statuscraft comes up now "
        "and then.",
        texts({"Uptimely is the most-cited comparison", "Pingbase chases the same teams",
               "Statuscraft is a smaller mention"}),
        "Your audience is backend and infrastructure engineers at start-ups from Series A to C.",
        texts({"Your followers are backend engineers", "Most work at Series A to C start-ups",
               "Infrastructure leads reply to you often"}));
    seed["ingestionRows"] = Json::array({ingestionRow("twitter", 64, "recent posts"),
                                         ingestionRow("linkedin", 12, "recent updates")});
    seed["identityHint"] = {
        {"name", "Aria Kapoor"},
        {"handles", Json::array({{{"platform", "twitter"}, {"handle", "@ariakapoor"}}})},
        {"website", "https://tracewell.example"},
        {"roleLabel", "Founder"}};
    seed["trackingSections"] = Json::array(
        {trackingSection(
             "twitter", "Tracking X", texts({"goal-watch-3", "goal-watch-1"}),
             "Helps you hear what engineers and rivals say as it happens.",
             singleConnect("twitter", "X (Twitter)", true),
             Json::array(
                 {trackRow("track-twitter-tracewell", "Mentions of @tracewellhq", "@tracewellhq",
                           nullptr, Json::array(), "I read your mentions as they arrive."),
                  trackRow("track-twitter-uptimely", "Posts by @uptimely", "@uptimely", 360,
                           cadences({360, 1440}), "I watch Uptimely so its launches reach you."),
                  trackRow("track-twitter-pingbase", "Posts by @pingbase", "@pingbase", 360,
                           cadences({360, 1440}), "I watch Pingbase for the same reason."),
                  trackRow("track-twitter-dev-malhotra", "Posts by @devmalhotra", "@devmalhotra",
                           360, cadences({360, 1440}),
                           "I follow Dev because engineers listen to him."),
                  trackRow("track-twitter-keyword", "Talk about API reliability", "API reliability",
                           360, cadences({360, 1440}),
                           "I catch the conversations where Tracewell belongs.")})),
         trackingSection(
             "linkedin",
             "Tracking LinkedIn", texts({"goal-watch-1"}),
             "Helps you see your rivals' announcements the day they post them.",
             singleConnect("linkedin", "LinkedIn", false),
             Json::array(
                 {trackRow("track-linkedin-uptimely", "Uptimely's company page", "uptimely", 1440,
                           cadences({360, 1440}), "I read Uptimely's page once a day."),
                  trackRow("track-linkedin-pingbase", "Pingbase's company page", "pingbase", 1440,
                           cadences({360, 1440}), "I read Pingbase's page once a day."),
                  trackRow("track-linkedin-tracewell", "Tracewell's own page", "tracewell", 1440,
                           cadences({360, 1440}), "I keep an eye on replies to your posts.")})),
         trackingSection(
             "news", "Tracking News", texts({"goal-watch-2"}),
             "Helps you hear about a story before a reporter calls.",
             singleConnect("news", "News", false),
             Json::array(
                 {trackRow("track-news-tracewell", "Stories mentioning Tracewell", "Tracewell", 360,
                           cadences({360, 1440}), "I read the press about you."),
                  trackRow("track-news-rivals", "Stories about Uptimely and Pingbase",
                           "Uptimely, Pingbase", 360, cadences({360, 1440}),
                           "I read the press about your rivals."),
                  trackRow("track-news-funding", "Funding news in observability",
                           "observability funding", 1440, cadences({360, 1440}),
                           "I tell you when money moves in your category.")})),
         trackingSection(
             "invoices",
             "Tracking Invoices", texts({"goal-machinery-3"}),
             "Helps you keep the numbers for your investor update straight.",
             Json{{"connectMode", "choice"},
                  {"connectProviders",
                   Json::array(
                       {{{"provider", "zoho"}, {"displayName", "Zoho Books"}, {"connected", false}},
                        {{"provider", "razorpay"},
                         {"displayName", "Razorpay"},
                         {"connected", false}}})}},
             Json::array(
                 {trackRow("track-invoices-overdue", "Overdue customer invoices", nullptr, 1440,
                           cadences({1440}), "I tell you when a customer is late to pay."),
                  trackRow("track-invoices-renewals", "Subscription renewals", nullptr, 1440,
                           cadences({1440}), "I warn you before a renewal comes due.")})),
         trackingSection(
             "dates", "Important dates", Json::array(),
             "Helps you prepare for the moments that matter.", nullptr,
             Json::array({dateRow("track-date-infra-summit", "Your talk at Infra Summit", 20,
                                  "one-time", "I remind you to prepare your slides."),
                          dateRow("track-date-tracewell-v2", "The public launch of Tracewell 2", 40,
                                  "one-time", "I line up the launch posts ahead."),
                          dateRow("track-date-investor-update", "Your monthly investor update", 28,
                                  "monthly", "I draft it a few days before it is due.")}))});
    seed["trackingCatalog"] =
        Json::array({catalogEntry("calendar", "Your calendar",
                                  "I can catch your meetings and prepare you for them."),
                     catalogEntry("reviews", "Product reviews",
                                  "I can read what customers write about Tracewell in reviews.")});
    seed["decisionGroups"] = Json::array(
        {decisionGroup("global", "Everything I track",
                       Json::array({decisionRow("decision-global-industry-chatter",
                                                "Routine industry chatter", "routine",
                                                texts({"X", "News"}), Json::array())})),
         decisionGroup(
             "self", "About Tracewell",
             Json::array(
                 {decisionRow("decision-self-influential-criticism",
                              "Someone influential criticises Tracewell", "critical",
                              texts({"X", "News"}),
                              texts({"Flag it for you right away.",
                                     "Draft a calm reply for your review."})),
                  decisionRow("decision-self-customer-complaint",
                              "A customer complaint is drawing replies", "critical", texts({"X"}),
                              texts({"Flag it for you right away."})),
                  decisionRow("decision-self-press-coverage", "Tracewell gets press coverage",
                              "important", texts({"News"}), texts({kPersonaMorningNote})),
                  decisionRow("decision-self-routine-mention", "A routine mention of Tracewell",
                              "routine", texts({"X"}), Json::array())})),
         decisionGroup(
             "stream:twitter", "On X",
             Json::array(
                 {decisionRow("decision-twitter-buyer-comparison",
                              "A buyer compares Tracewell with a rival", "important", texts({"X"}),
                              texts({"Draft a helpful reply for your review."})),
                  decisionRow("decision-twitter-pain-point",
                              "Someone describes a pain Tracewell solves", "routine", texts({"X"}),
                              texts({kPersonaMorningNote}))})),
         decisionGroup(
             "stream:linkedin", "On LinkedIn",
             Json::array({decisionRow("decision-linkedin-rival-ships",
                                      "Uptimely or Pingbase ships something new", "important",
                                      texts({"LinkedIn"}), texts({kPersonaMorningNote}))})),
         decisionGroup(
             "stream:news", "In the news",
             Json::array(
                 {decisionRow("decision-news-rival-funding", "A rival raises money or is acquired",
                              "critical", texts({"News"}), texts({"Flag it for you right away."})),
                  decisionRow(
                      "decision-news-regulation", "A regulatory change touches your customers",
                      "critical", texts({"News"}),
                      texts({"Flag it for you right away.", "Nudge you to brief your team."}))})),
         decisionGroup("stream:messages", "In your messages",
                       Json::array({decisionRow("decision-messages-journalist",
                                                "A journalist asks for comment", "critical",
                                                texts({"Messages"}),
                                                texts({"Flag it for you right away."}))})),
         decisionGroup("stream:invoices", "On invoices",
                       Json::array({decisionRow(
                           "decision-invoices-overdue", "An invoice goes overdue", "important",
                           texts({"Invoices"}), texts({"Nudge you to follow up."}))}))});
    seed["decisionsFloorLabel"] = "I will always";
    seed["decisionsFloorItems"] = texts(
        {"Never miss a critical mention of Tracewell", "Never send a reply without your approval"});
    seed["decisionsJudgeText"] =
        "When in doubt, I lean toward flagging things for you \xE2\x80\x94 you'd rather see one "
        "extra note than miss the one that mattered.";
    return seed;
}

OnboardingDemoSeed buildPoliticianSeed()
{
    const char* judge = "When an attack is aimed at you directly, I lean toward flagging it "
                        "immediately rather than waiting for the morning note.";
    Json seed = Json::object();
    seed["footprintLocations"] = Json::array();
    seed["operatesCandidates"] = {{"category_hint", "CONSTITUENCY"},
                                  {"discovery_mode", "CANONICAL_PICKER"},
                                  {"country", "IN"},
                                  {"state", "Karnataka"},
                                  {"level", "ASSEMBLY"},
                                  {"candidates", Json::array({{{"name", "Hebbal"},
                                                               {"canonical_id", "karnataka-hebbal"},
                                                               {"confidence", 0.92}}})}};
    seed["subjects"] =
        Json::array({subject("subject-suresh-gowda", "Suresh Gowda", "competitor"),
                     subject("subject-water-supply",
                             "The water supply and civic infrastructure campaign", "topic"),
                     subject("subject-anil-menon", "Anil Menon", "person")});
    seed["competitors"] = Json::array(
        {competitor("competitor-suresh-gowda", "Suresh Gowda", "@sureshgowda",
                    "Your rival in Hebbal, quick to attack the water project.", true),
         competitor("competitor-janata-progress-party", "Janata Progress Party", "@jpp_karnataka",
                    "The opposing party, which amplifies every attack.", true),
         competitor("competitor-citizens-forum", "Hebbal Citizens Forum", "@hebbalforum",
                    "A smaller, less frequent mention.", false)});
    seed["importantDates"] = Json::array(
        {importantDate("date-hebbal-rally", "Your public rally in Hebbal", 15),
         importantDate("date-budget-session", "The state assembly's budget session", 35),
         importantDate("date-pipeline-anniversary", "The water pipeline's inauguration day", 60)});
    seed["goals"] = Json::array(
        {goal("goal-watch-1", "Catch every attack from Suresh Gowda or the JPP before it spreads",
              "Watch the news and social posts for attacks on me and flag them at once.",
              "attacks caught", "You said an attack left unanswered for a day costs you votes."),
         goal("goal-watch-2", "Hear what constituents say about the water-supply project",
              "Follow what constituents say about the water project on Facebook.",
              "constituent mentions tracked",
              "You said the project is what you want to be remembered for."),
         goal("goal-watch-3", "Catch a story about you before it owns the news cycle",
              "Watch the news for stories about me and flag them early.", "mentions caught",
              "You said you want to shape a story, not react to it."),
         goal("goal-machinery-1", "Reply to constituents on WhatsApp in your voice",
              "Draft replies to constituents' WhatsApp messages for my approval.",
              "drafts prepared", "You said your office cannot keep up with the messages."),
         goal("goal-machinery-2", "Keep a weekly plan of posts on your issues",
              "Draft this week's posts on water and civic works and queue them for me.",
              "drafts queued", "You said your page goes quiet when the assembly sits.")});
    seed["connectionPlanRows"] = {
        {"connected", Json::array({connectionRow(
                          "facebook", "Facebook",
                          "Already connected. I am reading what constituents say on your page.",
                          texts({"goal-watch-2"}))})},
        {"needed",
         Json::array(
             {connectionRow("whatsapp", "WhatsApp", "I need this to draft replies to constituents.",
                            texts({"goal-machinery-1"})),
              connectionRow("news", "News",
                            "I need this to catch attacks and stories in the press.",
                            texts({"goal-watch-1", "goal-watch-3"}))})},
        {"optional", Json::array({connectionRow("twitter", "X (Twitter)",
                                                "I can follow the correspondents on X as well.",
                                                Json::array())})}};
    seed["watchSections"] = Json::array(
        {watchSection("news", "Attacks and coverage", "news",
                      watchRow("watch-news-meera-rao", "Stories mentioning Meera Rao", "Meera Rao",
                               "I read the press so no attack goes unanswered.", 60,
                               cadences({60, 360}), texts({"goal-watch-1", "goal-watch-3"}))),
         watchSection("facebook", "What constituents are saying", "facebook",
                      watchRow("watch-facebook-page", "Comments on Meera Rao for Hebbal",
                               "Meera Rao for Hebbal",
                               "I read what constituents write on your page.", 360,
                               cadences({360, 1440}), texts({"goal-watch-2"}))),
         watchSection("whatsapp", "Constituent messages", "whatsapp",
                      watchRow("watch-whatsapp-line", "Messages to your constituent line",
                               "+91 80 4000 1234", "I read constituents' messages as they arrive.",
                               0, Json::array(), texts({"goal-machinery-1"})))});
    seed["planSheets"] = planSheets(180, "Warm and direct", texts({"goal-machinery-2"}), 2, 3, 4,
                                    "How direct should posts get when responding to an attack?",
                                    texts({"Stay above it and talk about your work",
                                           "Respond directly and correct the record"}),
                                    "Respond directly and correct the record");
    seed["rulesFlag"] =
        Json::array({flagRule("opposition-attack", "Suresh Gowda or the JPP attacks you",
                              "critical", texts({"news", "facebook"}), kPersonaFlagNow),
                     flagRule("water-issue-mention", "A constituent raises the water supply",
                              "important", texts({"facebook", "whatsapp"}), kPersonaMorningNote),
                     flagRule("routine-comment", "A routine comment on your page", "routine",
                              texts({"facebook"}), kPersonaLogQuietly)});
    seed["rulesSkip"] =
        Json::array({skipRule("spam-comments", "Spam or bot comments", texts({"facebook"}))});
    seed["rulesJudgeText"] = judge;
    seed["rulesFloorLabels"] =
        texts({"Never miss a direct attack", "Never send a reply without your approval"});
    seed["personaConnections"] = Json::array(
        {personaConnection("whatsapp", true, "Constituents reach your office here first.",
                           "required"),
         personaConnection("facebook", true, "Your page is where Hebbal talks to you.", "required"),
         personaConnection("news", false, "I can read the local press for you.", "optional")});
    seed["researchSubsteps"] = researchSubsteps(
        "You have represented Hebbal since your first term, with a record on infrastructure "
        "delivery.",
        texts({"You have represented Hebbal since your first term",
               "Infrastructure delivery is your record", "Voters link you to civic works"}),
        "You marked the pipeline's completion, answered questions raised at a rally, and post "
        "on Facebook several times a week.",
        texts({"You marked the pipeline's completion", "You answered questions from a rally",
               "You post on Facebook several times a week"}),
        "Suresh Gowda and the Janata Progress Party are the voices that oppose you most.",
        texts({"Suresh Gowda is your main rival", "The JPP amplifies his attacks",
               "The citizens' forum comes up now and then"}),
        "Your audience is concentrated in Hebbal and engages most with water-supply news.",
        texts({"Most of your audience lives in Hebbal", "Water-supply posts draw the most replies",
               "Local groups share your updates"}));
    seed["ingestionRows"] = Json::array({ingestionRow("facebook", 37, "recent posts and comments"),
                                         ingestionRow("news", 14, "recent articles")});
    seed["identityHint"] = {
        {"name", "Meera Rao"},
        {"handles", Json::array({{{"platform", "facebook"}, {"handle", "Meera Rao for Hebbal"}}})},
        {"website", nullptr},
        {"roleLabel", "Political leader"}};
    seed["trackingSections"] = Json::array(
        {trackingSection(
             "news", "Tracking News", texts({"goal-watch-1", "goal-watch-3"}),
             "Helps you answer a story before it owns the news cycle.",
             singleConnect("news", "News", false),
             Json::array(
                 {trackRow("track-news-meera-rao", "Stories mentioning Meera Rao", "Meera Rao", 60,
                           cadences({60, 360}), "I read the press about you first."),
                  trackRow("track-news-suresh-gowda", "Stories about Suresh Gowda", "Suresh Gowda",
                           360, cadences({360, 1440}), "I watch what your rival is saying."),
                  trackRow("track-news-hebbal", "News from Hebbal", "Hebbal", 360,
                           cadences({360, 1440}), "I follow what happens in your constituency."),
                  trackRow("track-news-water-project", "Coverage of the water-supply project",
                           nullptr, 360, cadences({360, 1440}),
                           "I tell you how the project is being covered.")})),
         trackingSection("facebook", "Tracking Facebook", texts({"goal-watch-2"}),
                         "Helps you hear what constituents say on Facebook.",
                         singleConnect("facebook", "Facebook", true),
                         Json::array(
                             {trackRow("track-facebook-own-page", "Meera Rao for Hebbal",
                                       "Meera Rao for Hebbal", 360, cadences({360, 1440}),
                                       "I read the comments on your page."),
                              trackRow("track-facebook-rival-page", "Suresh Gowda's page",
                                       "Suresh Gowda", 1440, cadences({360, 1440}),
                                       "I read your rival's page once a day."),
                              trackRow("track-facebook-community-groups", "Hebbal community groups",
                                       "Hebbal community", 1440, cadences({360, 1440}),
                                       "I follow the groups where residents talk.")})),
         trackingSection("messages", "Tracking WhatsApp", texts({"goal-machinery-1"}),
                         "Helps you answer constituents without a backlog.",
                         singleConnect("whatsapp", "WhatsApp", false),
                         Json::array({trackRow("track-messages-constituent-line",
                                               "Messages to your constituent line",
                                               "+91 80 4000 1234", nullptr, Json::array(),
                                               "I read constituents' messages as they arrive.")})),
         trackingSection("twitter", "Tracking X", Json::array(),
                         "Helps you see what the correspondents post.",
                         singleConnect("twitter", "X (Twitter)", false),
                         Json::array({trackRow("track-twitter-anil-menon", "Posts by @anilmenon",
                                               "@anilmenon", 360, cadences({360}),
                                               "I follow the correspondent who covers you.")})),
         trackingSection(
             "instagram", "Tracking Instagram", Json::array(),
             "Helps you see how your own posts land.",
             singleConnect("instagram", "Instagram", false),
             Json::array({trackRow("track-instagram-own-account", "Your Instagram account",
                                   "@meerarao", 1440, cadences({1440}),
                                   "I read the replies to your posts once a day.")})),
         trackingSection("youtube", "Tracking YouTube", Json::array(),
                         "Helps you catch what local channels say.",
                         singleConnect("youtube", "YouTube", false),
                         Json::array({trackRow("track-youtube-local-news", "Local news channels",
                                               "Bengaluru local news", 1440, cadences({1440}),
                                               "I watch the local channels for your name.")})),
         trackingSection(
             "dates", "Important dates", Json::array(),
             "Helps you prepare for the moments that matter.", nullptr,
             Json::array(
                 {dateRow("track-date-hebbal-rally", "Your public rally in Hebbal", 15, "one-time",
                          "I line up the posts before the rally."),
                  dateRow("track-date-budget-session", "The state assembly's budget session", 35,
                          "one-time", "I prepare your talking points ahead."),
                  dateRow("track-date-pipeline-anniversary",
                          "The water pipeline's inauguration day", 60, "annual",
                          "I remind you to mark the anniversary.")}))});
    seed["trackingCatalog"] = Json::array({catalogEntry(
        "calendar", "Your calendar", "I can catch your public events and prepare you for them.")});
    seed["decisionGroups"] = Json::array(
        {decisionGroup(
             "global", "Everything I track",
             Json::array({decisionRow("decision-global-national-news",
                                      "National news about another party with no link to you",
                                      "routine", texts({"News"}), Json::array())})),
         decisionGroup(
             "self", "About you",
             Json::array({decisionRow("decision-self-scandal", "A scandal names you", "critical",
                                      texts({"News", "Facebook", "X"}),
                                      texts({"Flag it for you right away.",
                                             "Draft a holding statement for your review.",
                                             "Nudge you to call your communications lead."})),
                          decisionRow("decision-self-constituency-work",
                                      "Your constituency work gets noticed", "important",
                                      texts({"News", "Facebook"}), texts({kPersonaMorningNote})),
                          decisionRow("decision-self-old-statement",
                                      "An old statement of yours resurfaces", "critical",
                                      texts({"X", "News"}), texts({"Flag it for you right away."})),
                          decisionRow("decision-self-positive-press", "You get positive press",
                                      "important", texts({"News"}),
                                      texts({"Draft a thank-you post for your review."}))})),
         decisionGroup(
             "stream:news", "In the news",
             Json::array({decisionRow("decision-news-rival-momentum", "Suresh Gowda gains momentum",
                                      "important", texts({"News"}), texts({kPersonaMorningNote})),
                          decisionRow("decision-news-project-backlash",
                                      "Backlash against the water project", "critical",
                                      texts({"News"}), texts({"Flag it for you right away."}))})),
         decisionGroup(
             "stream:facebook", "On Facebook",
             Json::array({decisionRow("decision-facebook-civic-grievance",
                                      "A civic grievance is gaining traction", "important",
                                      texts({"Facebook"}), texts({kPersonaMorningNote})),
                          decisionRow("decision-facebook-supportive-comment",
                                      "A supportive comment", "routine", texts({"Facebook"}),
                                      texts({"Draft a short thank-you reply."}))})),
         decisionGroup(
             "stream:messages", "In your messages",
             Json::array(
                 {decisionRow("decision-messages-journalist", "A journalist reaches out",
                              "critical", texts({"Messages"}),
                              texts({"Flag it for you right away."})),
                  decisionRow("decision-messages-grievance", "A constituent raises a grievance",
                              "important", texts({"Messages"}),
                              texts({"Draft a reply for your review."}))}))});
    seed["decisionsFloorLabel"] = "I will always";
    seed["decisionsFloorItems"] =
        texts({"Never miss a direct attack", "Never send a reply without your approval"});
    seed["decisionsJudgeText"] = judge;
    return seed;
}

OnboardingDemoSeed buildRestaurantOwnerSeed()
{
    Json seed = Json::object();
    seed["footprintLocations"] =
        Json::array({{{"id", "location-koregaon-park"},
                      {"name", "Koregaon Park outlet"},
                      {"address", "12 North Main Road, Koregaon Park, Pune"},
                      {"isPrimary", true}},
                     {{"id", "location-baner"},
                      {"name", "Baner outlet"},
                      {"address", "45 Baner Road, Baner, Pune"},
                      {"isPrimary", false}},
                     {{"id", "location-kothrud"},
                      {"name", "Kothrud outlet"},
                      {"address", "8 Karve Road, Kothrud, Pune"},
                      {"isPrimary", false}}});
    seed["subjects"] =
        Json::array({subject("subject-tandoor-trail", "Tandoor Trail", "competitor"),
                     subject("subject-weekend-menus", "Weekend brunch and festive menus", "topic"),
                     subject("subject-rhea-fernandes", "Rhea Fernandes", "person")});
    seed["competitors"] =
        Json::array({competitor("competitor-tandoor-trail", "Tandoor Trail", "@tandoortrail",
                                "The chain diners compare you with most in Pune.", true),
                     competitor("competitor-masala-junction", "Masala Junction", "@masalajunction",
                                "Runs weekend offers aimed at your regulars.", true),
                     competitor("competitor-curry-corner", "Curry Corner", "@currycorner",
                                "A smaller, less frequent mention.", false)});
    seed["importantDates"] = Json::array(
        {importantDate("date-festive-menu-launch", "Your festive menu launch", 25),
         importantDate("date-pune-food-festival", "Your stall at the Pune Food Festival", 45),
         importantDate("date-first-outlet-anniversary", "The first outlet's opening anniversary",
                       70)});
    seed["goals"] = Json::array(
        {goal("goal-watch-1", "Catch guest complaints on WhatsApp before they become a bad review",
              "Watch guest messages on WhatsApp and flag complaints at once.", "complaints caught",
              "You said one unanswered complaint can cost you a regular."),
         goal("goal-watch-2", "Hear what locals say about each outlet",
              "Follow local news and posts about each of my outlets.", "outlet mentions tracked",
              "You said each outlet has its own crowd and its own problems."),
         goal("goal-watch-3", "Know when a rival chain launches a new menu or offer",
              "Watch Tandoor Trail and Masala Junction for new menus and offers.",
              "competitor moves tracked",
              "You said you hear about rivals' offers from your own staff."),
         goal("goal-watch-4", "See what people tag you in on Instagram",
              "Watch the posts guests tag Spice Route Kitchens in on Instagram.", "tags caught",
              "You said the best word of mouth happens in tagged photos."),
         goal("goal-machinery-1", "Reply to guests on WhatsApp in your voice",
              "Draft warm replies to guests' WhatsApp messages for my approval.", "drafts prepared",
              "You said your managers answer too slowly on busy nights."),
         goal("goal-machinery-2", "Keep a weekly plan of festive and weekend offer posts",
              "Draft this week's offer posts and queue them for my review.", "drafts queued",
              "You said your posts only go out when you remember."),
         goal("goal-machinery-3", "Thank guests who leave a good word",
              "Draft thank-you replies to guests who praise us.", "replies drafted",
              "You said kind words deserve an answer and you rarely find the time.")});
    seed["connectionPlanRows"] = {
        {"connected",
         Json::array({connectionRow("instagram", "Instagram",
                                    "Already connected. I am reading the posts guests tag you in.",
                                    texts({"goal-watch-4"}))})},
        {"needed", Json::array({connectionRow("whatsapp", "WhatsApp",
                                              "I need this to catch complaints and draft replies.",
                                              texts({"goal-watch-1", "goal-machinery-1"})),
                                connectionRow("news", "News",
                                              "I need this to follow what is written about your "
                                              "outlets.",
                                              texts({"goal-watch-2"}))})},
        {"optional",
         Json::array({connectionRow("facebook", "Facebook",
                                    "I can read your Facebook reviews as well.", Json::array())})}};
    seed["watchSections"] = Json::array(
        {watchSection("whatsapp", "Guest messages", "whatsapp",
                      watchRow("watch-whatsapp-guest-line", "Messages to +91 20 4000 5678",
                               "+91 20 4000 5678", "I read guests' messages as they arrive.", 0,
                               Json::array(), texts({"goal-watch-1", "goal-machinery-1"}))),
         watchSection("instagram", "Tags and mentions", "instagram",
                      watchRow("watch-instagram-tags", "Tags of @spiceroutekitchens",
                               "@spiceroutekitchens", "I read the posts guests tag you in.", 180,
                               cadences({60, 180, 1440}), texts({"goal-watch-4"}))),
         watchSection("competitor-watch", "Rival chains", "instagram",
                      watchRow("watch-instagram-rivals",
                               "New posts by Tandoor Trail and Masala "
                               "Junction",
                               "@tandoortrail, @masalajunction",
                               "I watch your rivals' menus and offers.", 360, cadences({360, 1440}),
                               texts({"goal-watch-3"}))),
         watchSection("news", "Stories about your outlets", "news",
                      watchRow("watch-news-outlets", "Stories about Spice Route Kitchens",
                               "Spice Route Kitchens",
                               "I read what is written about you and your areas.", 360,
                               cadences({360, 1440}), texts({"goal-watch-2"})))});
    seed["planSheets"] =
        planSheets(30, "Warm and welcoming", texts({"goal-machinery-2", "goal-machinery-3"}), 2, 3,
                   4, "How much should posts lean on festive occasions?",
                   texts({"Only the big festivals", "Any weekend or local occasion worth marking"}),
                   "Any weekend or local occasion worth marking");
    seed["rulesFlag"] =
        Json::array({flagRule("guest-complaint", "A guest complains about food or service",
                              "critical", texts({"whatsapp"}), kPersonaFlagNow),
                     flagRule("rival-offer", "A rival chain launches a new offer", "important",
                              texts({"instagram"}), kPersonaMorningNote),
                     flagRule("routine-tag", "A routine tag with nothing to act on", "routine",
                              texts({"instagram"}), kPersonaLogQuietly)});
    seed["rulesSkip"] =
        Json::array({skipRule("spam-tags", "Spam or bot comments", texts({"instagram"}))});
    seed["rulesJudgeText"] = "When a guest sounds upset, I lean toward flagging it for you rather "
                             "than waiting for you to notice.";
    seed["rulesFloorLabels"] =
        texts({"Never miss a guest complaint", "Never send a reply without your approval"});
    seed["personaConnections"] = Json::array(
        {personaConnection("whatsapp", true, "Guests book and complain on WhatsApp first.",
                           "required"),
         personaConnection("instagram", true, "Diners show off your dishes here.", "required"),
         personaConnection("news", false, "I can read the city's food coverage for you.",
                           "optional")});
    seed["researchSubsteps"] = researchSubsteps(
        "You grew Spice Route Kitchens from one outlet to three across Pune.",
        texts({"You started with one outlet", "You now run three outlets in Pune",
               "You still oversee every menu"}),
        "You have been promoting weekend brunch specials and launched a festive thali.",
        texts({"You promote weekend brunch specials", "You launched a festive thali",
               "Your brunch posts draw the most saves"}),
        "Tandoor Trail and Masala Junction are the chains people compare you with; Curry Corner "
        "is a smaller name.",
        texts({"Tandoor Trail is the most-cited comparison",
               "Masala Junction targets your regulars", "Curry Corner is a smaller mention"}),
        "Your guests are local residents in their twenties and thirties looking for weekend "
        "dining.",
        texts({"Most guests live near your outlets", "They are in their twenties and thirties",
               "They look for weekend dining"}));
    seed["ingestionRows"] = Json::array({ingestionRow("instagram", 58, "recent posts and tags"),
                                         ingestionRow("news", 9, "recent articles")});
    seed["identityHint"] = {
        {"name", "Spice Route Kitchens"},
        {"handles", Json::array({{{"platform", "instagram"}, {"handle", "@spiceroutekitchens"}}})},
        {"website", "https://spiceroutekitchens.example"},
        {"roleLabel", "Restaurant chain"}};
    return seed;
}

} // namespace
} // namespace OnboardingSeedParts

OnboardingDemoSeed founderFixture()
{
    return OnboardingSeedParts::buildFounderSeed();
}

OnboardingDemoSeed politicianFixture()
{
    return OnboardingSeedParts::buildPoliticianSeed();
}

OnboardingDemoSeed restaurantOwnerFixture()
{
    return OnboardingSeedParts::buildRestaurantOwnerSeed();
}
