#include "data/persona_catalogue.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QLatin1String kConsultantKeywords[] = {
    "consulting"_L1, "advisory"_L1, "advisor"_L1,
    "strategy"_L1,   "audit"_L1,    "professional services"_L1,
    "partner"_L1,
};

constexpr QLatin1String kExecutiveKeywords[] = {
    "cxo"_L1, "ceo"_L1, "cfo"_L1, "coo"_L1, "board"_L1, "leadership"_L1, "corporate"_L1,
};

constexpr QLatin1String kInvestorKeywords[] = {
    "angel"_L1, "vc"_L1, "venture"_L1, "lp"_L1, "portfolio"_L1, "fund manager"_L1,
};

constexpr QLatin1String kAcademicKeywords[] = {
    "professor"_L1, "research"_L1, "university"_L1, "scholar"_L1, "faculty"_L1, "phd"_L1,
};

constexpr QLatin1String kWriterKeywords[] = {
    "author"_L1, "journalist"_L1, "columnist"_L1, "reporter"_L1, "freelance"_L1, "book"_L1,
};

constexpr QLatin1String kActorKeywords[] = {
    "acting"_L1, "film"_L1, "television"_L1, "theatre"_L1, "performer"_L1, "casting"_L1,
};

constexpr QLatin1String kDirectorKeywords[] = {
    "filmmaker"_L1, "producer"_L1, "film"_L1, "production"_L1, "studio"_L1,
};

constexpr QLatin1String kActivistKeywords[] = {
    "campaign"_L1, "organiser"_L1, "organizer"_L1, "advocacy"_L1, "movement"_L1, "community"_L1,
};

constexpr QLatin1String kThinkTankKeywords[] = {
    "policy"_L1, "research institute"_L1, "advocacy"_L1, "public policy"_L1, "institute"_L1,
};

constexpr QLatin1String kPoliticalPartyKeywords[] = {
    "party"_L1, "political organisation"_L1, "political organization"_L1, "cadre"_L1, "election"_L1,
};

constexpr QLatin1String kNgoKeywords[] = {
    "nonprofit"_L1, "non-profit"_L1, "charity"_L1, "foundation"_L1, "social sector"_L1, "donor"_L1,
};

constexpr QLatin1String kFanPageKeywords[] = {
    "community"_L1, "supporter group"_L1, "fandom"_L1, "fan club"_L1, "page"_L1,
};

constexpr std::array<PersonaRole, kOnboardingPersonaRoleCount> kOnboardingPersonaRoles = {{
    {
        .id = "founder"_L1,
        .label = "Founder"_L1,
        .professionType = "FOUNDER"_L1,
        .icon = "rocket"_L1,
        .benefits =
            {
                "Stay on top of what your competitors are shipping"_L1,
                "Become the voice founders cite in your category"_L1,
                "Let investors find you without chasing intros"_L1,
                "Catch the story about your company before press calls"_L1,
            },
        .workingLines =
            {
                "Pulling your last six months of writing."_L1,
                "Mapping how investors talk about your space."_L1,
                "Reading what your competitors said this week."_L1,
                "Stitching together your thought-leadership voice."_L1,
                "Watching for moves in your market."_L1,
                "Quietly prepping your next post."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::self),
        .keywords = {},
    },
    {
        .id = "business-leader"_L1,
        .label = "Business leader"_L1,
        .professionType = "BUSINESS_LEADER"_L1,
        .icon = "briefcase"_L1,
        .benefits =
            {
                "Handle every email and WhatsApp in your voice so nothing sits unread"_L1,
                "Drafts wait for your tap before anything goes out"_L1,
                "See exactly what needs your attention today, nothing else"_L1,
                "Keep your key relationships warm without hours in your inbox"_L1,
            },
        .workingLines =
            {
                "Reading through your recent emails and messages."_L1,
                "Mapping the conversations that need your attention."_L1,
                "Stitching together how you like to communicate."_L1,
                "Checking which relationships are waiting on you."_L1,
                "Quietly preparing your communication brief."_L1,
                "Learning your voice so drafts feel right."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::self),
        .keywords = {},
    },
    {
        .id = "politician"_L1,
        .label = "Political leader"_L1,
        .professionType = "POLITICIAN"_L1,
        .icon = "landmark"_L1,
        .benefits =
            {
                "Catch every attack from your opponents before it spreads"_L1,
                "Reply to thousands of constituents without losing your voice"_L1,
                "Own the narrative on the issues you have fought for"_L1,
                "Never miss the moment that owns the news cycle"_L1,
            },
        .workingLines =
            {
                "Cross-referencing your speeches."_L1,
                "Reading the room in your constituency."_L1,
                "Pulling who said what about you this week."_L1,
                "Mapping your stances on the issues you care about."_L1,
                "Stitching your past statements into a brief."_L1,
                "Quietly catching what others missed."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::self),
        .keywords = {},
    },
    {
        .id = "celebrity"_L1,
        .label = "Celebrity"_L1,
        .professionType = "INFLUENCER"_L1,
        .icon = "star"_L1,
        .benefits =
            {
                "Catch every story being written about you, good or bad"_L1,
                "Reply to your fans in your voice without burning hours"_L1,
                "Spot brand partnerships before your agent forwards them"_L1,
                "Stay culturally relevant between projects"_L1,
            },
        .workingLines =
            {
                "Reading what your audience is saying back."_L1,
                "Mapping the takes that pulled your numbers."_L1,
                "Watching how the press is covering you this week."_L1,
                "Stitching the chatter into a weekly brief."_L1,
                "Catching the brand interest around your handle."_L1,
                "Quietly prepping your next sharable beat."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::self),
        .keywords = {},
    },
    {
        .id = "content-creator"_L1,
        .label = "Content creator"_L1,
        .professionType = "CONTENT_CREATOR"_L1,
        .icon = "video"_L1,
        .benefits =
            {
                "Catch every story and comment about you before it slips past"_L1,
                "Reply to your fans in your voice so nothing sits unanswered"_L1,
                "Spot brand-deal signals before your manager forwards them"_L1,
                "Stay on top of what is working in your niche so you know where to double down"_L1,
            },
        .workingLines =
            {
                "Reading your recent posts and audience responses."_L1,
                "Mapping what your fans are saying this week."_L1,
                "Watching which content pulled the most engagement."_L1,
                "Catching the brand interest around your handles."_L1,
                "Stitching together your niche and voice profile."_L1,
                "Quietly building a picture of what is working."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::self),
        .keywords = {},
    },
    {
        .id = "store"_L1,
        .label = "Retail chain"_L1,
        .professionType = "MERCHANT"_L1,
        .icon = "store"_L1,
        .benefits =
            {
                "See what your customers are saying across WhatsApp and email"_L1,
                "Reply to buyers in your voice so nothing sits unanswered"_L1,
                "Keep every supplier and customer conversation in one place"_L1,
                "Hear which products buyers keep asking about, across every store"_L1,
            },
        .workingLines =
            {
                "Reading your customer conversation history."_L1,
                "Mapping what needs a reply today."_L1,
                "Checking what your buyers are asking about."_L1,
                "Stitching together a picture of your store activity."_L1,
                "Quietly preparing your first store brief."_L1,
                "Looking at what your customers are saying."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::business),
        .keywords = {},
    },
    {
        .id = "restaurant-chain"_L1,
        .label = "Restaurant chain"_L1,
        .professionType = "RESTAURANT_OWNER"_L1,
        .icon = "utensils"_L1,
        .benefits =
            {
                "Never miss a guest message or order question on WhatsApp"_L1,
                "Catch reviews and complaints early before they spread"_L1,
                "Know what locals are saying about each outlet in your chain"_L1,
                "Replies drafted in your voice, waiting for your approval before anything goes out"_L1,
            },
        .workingLines =
            {
                "Reading what your guests are saying across your outlets."_L1,
                "Mapping the reviews and feedback coming in this week."_L1,
                "Looking at what your WhatsApp conversations need today."_L1,
                "Checking the chatter around each of your locations."_L1,
                "Stitching together your guest communications brief."_L1,
                "Quietly building a picture of your chain activity."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::business),
        .keywords = {},
    },
    {
        .id = "brand"_L1,
        .label = "D2C brand"_L1,
        .professionType = "BRAND"_L1,
        .icon = "shopping-bag"_L1,
        .benefits =
            {
                "Catch every mention and review the moment it appears"_L1,
                "Know how your brand is talked about before it trends"_L1,
                "See which content drives people to your page and do more of it"_L1,
                "Respond to comments and reviews in your brand voice, nothing missed"_L1,
            },
        .workingLines =
            {
                "Scanning what people are saying about your brand."_L1,
                "Mapping mentions across every channel we can reach."_L1,
                "Reading the sentiment behind recent reviews."_L1,
                "Stitching together your brand reputation brief."_L1,
                "Watching how your audience is responding."_L1,
                "Catching the conversations worth your time."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::business),
        .keywords = {},
    },
    {
        .id = "digital-brand"_L1,
        .label = "Digital brand"_L1,
        .professionType = "DIGITAL_BRAND"_L1,
        .icon = "monitor-smartphone"_L1,
        .benefits =
            {
                "Know what your competitors are shipping before your customers do"_L1,
                "Stay on top of developer sentiment and community conversations about your product"_L1,
                "Catch market timing signals so you know when to move"_L1,
                "Respond to product feedback in your brand voice, nothing missed"_L1,
            },
        .workingLines =
            {
                "Reading what developers are saying about your category."_L1,
                "Mapping competitor activity and launch patterns."_L1,
                "Scanning community channels for product mentions."_L1,
                "Stitching together your competitive intelligence brief."_L1,
                "Watching for growth signals in your market."_L1,
                "Catching the conversations that are worth your time."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::business),
        .keywords = {},
    },
    {
        .id = "publisher"_L1,
        .label = "Publisher"_L1,
        .professionType = "PUBLISHER"_L1,
        .icon = "newspaper"_L1,
        .benefits =
            {
                "Catch what is happening on your beat before anyone else runs it"_L1,
                "Know what your rivals published that you have not"_L1,
                "See which stories actually pulled readers so you know what to run more of"_L1,
                "Reply to readers and tips in your voice, nothing left sitting"_L1,
            },
        .workingLines =
            {
                "Reading what broke on your beat today."_L1,
                "Mapping who else is covering your patch."_L1,
                "Checking which of your stories travelled furthest."_L1,
                "Pulling the tips and pitches worth your time."_L1,
                "Watching the companies and people you cover."_L1,
                "Quietly building your next story list."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::business),
        .keywords = {},
    },
    {
        .id = "vc-fund"_L1,
        .label = "VC fund"_L1,
        .professionType = "VC_FUND"_L1,
        .icon = "trending-up"_L1,
        .benefits =
            {
                "See what each portfolio company is shipping, without chasing updates"_L1,
                "Catch deal signals before they become common knowledge"_L1,
                "Write to founders and LPs in a voice that sounds like you"_L1,
                "Build LP-ready briefs without hours of spreadsheet work"_L1,
            },
        .workingLines =
            {
                "Reading what your portfolio companies shipped this week."_L1,
                "Mapping deal signals in your investment space."_L1,
                "Watching the founder conversations on X."_L1,
                "Stitching together your portfolio brief."_L1,
                "Catching the round nobody announced yet."_L1,
                "Pulling the signals worth your time."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::business),
        .keywords = {},
    },
    {
        .id = "poultry-farm"_L1,
        .label = "Poultry farm"_L1,
        .professionType = "POULTRY_FARMER"_L1,
        .icon = "egg"_L1,
        .benefits =
            {
                "Stay ahead of price news in your market so you know when to move"_L1,
                "Catch disease alerts and flock health signals before they escalate"_L1,
                "Keep every buyer and supplier conversation in one place"_L1,
                "Replies to your contacts drafted in your voice, waiting for your tap"_L1,
            },
        .workingLines =
            {
                "Reading price reports and market news for your region."_L1,
                "Mapping what your buyers and suppliers are saying."_L1,
                "Checking for alerts and updates in your flock health news."_L1,
                "Stitching together your poultry operation brief."_L1,
                "Looking at what your contacts are moving on."_L1,
                "Quietly building a picture of your farm activity."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::business),
        .keywords = {},
    },
    {
        .id = "consultant"_L1,
        .label = "Consultant or advisor"_L1,
        .professionType = "CONSULTANT"_L1,
        .icon = "lightbulb"_L1,
        .benefits =
            {
                "Catch the change at a client before the work goes out to tender"_L1,
                "Know which partner should make the call, and why this week"_L1,
                "Keep relationships warm without living in your calendar"_L1,
                "Turn your point of view into writing that arrives on time"_L1,
            },
        .workingLines =
            {
                "Reading what changed at the companies you track."_L1,
                "Mapping who you know at each one."_L1,
                "Looking for the moment a call is welcome."_L1,
                "Finding where your expertise already applies."_L1,
                "Checking which relationships have gone quiet."_L1,
                "Quietly drafting your next piece."_L1,
            },
        .accountTypes =
            PersonaAccountTypes(PersonaAccountType::self | PersonaAccountType::business),
        .keywords = kConsultantKeywords,
    },
    {
        .id = "executive"_L1,
        .label = "Senior executive"_L1,
        .professionType = "EXECUTIVE"_L1,
        .icon = "building-2"_L1,
        .benefits =
            {
                "See what moved in your sector before your board does"_L1,
                "Keep the handful of relationships that decide things warm"_L1,
                "Catch coverage of your company early enough to shape it"_L1,
                "Get one brief that replaces a morning of reading"_L1,
            },
        .workingLines =
            {
                "Reading overnight coverage of your company."_L1,
                "Mapping how your sector is being written about."_L1,
                "Checking what peer companies announced."_L1,
                "Finding what needs your attention today."_L1,
                "Looking at which relationships have gone quiet."_L1,
                "Preparing your morning brief."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::self),
        .keywords = kExecutiveKeywords,
    },
    {
        .id = "investor"_L1,
        .label = "Investor"_L1,
        .professionType = "INVESTOR"_L1,
        .icon = "piggy-bank"_L1,
        .benefits =
            {
                "Hear about portfolio trouble before the founder tells you"_L1,
                "Spot companies in your thesis while they are still early"_L1,
                "Keep founders close enough that problems surface"_L1,
                "Walk into meetings already knowing what changed"_L1,
            },
        .workingLines =
            {
                "Reading coverage of your portfolio."_L1,
                "Mapping the spaces you invest in."_L1,
                "Watching where founders are talking."_L1,
                "Checking which founders have gone quiet."_L1,
                "Looking for new names worth a look."_L1,
                "Assembling your weekly pulse."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::self),
        .keywords = kInvestorKeywords,
    },
    {
        .id = "academic"_L1,
        .label = "Academic or researcher"_L1,
        .professionType = "ACADEMIC"_L1,
        .icon = "graduation-cap"_L1,
        .benefits =
            {
                "Know when your work is cited, quoted, or misreported"_L1,
                "See where your field surfaces outside academic channels"_L1,
                "Catch the coverage that gets your subject wrong"_L1,
                "Keep up with your area without reading everything"_L1,
            },
        .workingLines =
            {
                "Reading how your field is covered."_L1,
                "Looking for citations of your work."_L1,
                "Checking where your subject is discussed."_L1,
                "Finding coverage that needs correcting."_L1,
                "Mapping what was published this week."_L1,
                "Preparing your field digest."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::self),
        .keywords = kAcademicKeywords,
    },
    {
        .id = "writer"_L1,
        .label = "Writer or journalist"_L1,
        .professionType = "WRITER"_L1,
        .icon = "pen-line"_L1,
        .benefits =
            {
                "Know when your work is reviewed, quoted, or argued with"_L1,
                "See what moved in your subject area this week"_L1,
                "Follow a pitch without nagging the editor"_L1,
                "Find the next piece while the story is still forming"_L1,
            },
        .workingLines =
            {
                "Reading how your work is being received."_L1,
                "Mapping what moved in your subject."_L1,
                "Looking for the next story."_L1,
                "Checking which pitches are still open."_L1,
                "Watching where your beat is discussed."_L1,
                "Assembling your weekly digest."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::self),
        .keywords = kWriterKeywords,
    },
    {
        .id = "actor"_L1,
        .label = "Actor or performer"_L1,
        .professionType = "ACTOR"_L1,
        .icon = "drama"_L1,
        .benefits =
            {
                "Know what is being said about you and your projects"_L1,
                "Catch reviews and casting talk as they appear"_L1,
                "See coverage before it reaches you second-hand"_L1,
                "Keep track of how each project is landing"_L1,
            },
        .workingLines =
            {
                "Reading coverage of your projects."_L1,
                "Looking for reviews and mentions."_L1,
                "Checking trade press."_L1,
                "Mapping how your work is discussed."_L1,
                "Watching for casting news."_L1,
                "Preparing your daily check."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::self),
        .keywords = kActorKeywords,
    },
    {
        .id = "director"_L1,
        .label = "Director or producer"_L1,
        .professionType = "DIRECTOR"_L1,
        .icon = "clapperboard"_L1,
        .benefits =
            {
                "Follow your projects from announcement through release"_L1,
                "See what comparable projects are doing"_L1,
                "Catch financing and industry moves early"_L1,
                "Know how your work is being received"_L1,
            },
        .workingLines =
            {
                "Reading coverage of your projects."_L1,
                "Mapping comparable productions."_L1,
                "Checking industry and financing news."_L1,
                "Looking at how your work is discussed."_L1,
                "Watching the trades."_L1,
                "Assembling your industry digest."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::self),
        .keywords = kDirectorKeywords,
    },
    {
        .id = "activist"_L1,
        .label = "Activist or organiser"_L1,
        .professionType = "ACTIVIST"_L1,
        .icon = "megaphone"_L1,
        .benefits =
            {
                "Respond while the story is still live"_L1,
                "See counter-messaging as it appears"_L1,
                "Turn a moment of attention into action"_L1,
                "Keep supporters moving without constant messaging"_L1,
            },
        .workingLines =
            {
                "Reading how your issue is covered."_L1,
                "Watching where mobilisation is happening."_L1,
                "Looking for counter-messaging."_L1,
                "Mapping who is talking about your issue."_L1,
                "Checking what needs amplifying."_L1,
                "Preparing your daily brief."_L1,
            },
        .accountTypes =
            PersonaAccountTypes(PersonaAccountType::self | PersonaAccountType::business),
        .keywords = kActivistKeywords,
    },
    {
        .id = "think-tank"_L1,
        .label = "Think tank"_L1,
        .professionType = "THINK_TANK"_L1,
        .icon = "book-open"_L1,
        .benefits =
            {
                "Be early on policy moves in your areas"_L1,
                "Know when your positions are cited or misrepresented"_L1,
                "Get published work in front of people who act on it"_L1,
                "See where the argument is actually happening"_L1,
            },
        .workingLines =
            {
                "Reading policy developments in your areas."_L1,
                "Looking for citations of your work."_L1,
                "Mapping where policy is argued."_L1,
                "Checking who is engaging with your positions."_L1,
                "Finding where your research applies."_L1,
                "Preparing your policy brief."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::business),
        .keywords = kThinkTankKeywords,
    },
    {
        .id = "political-party"_L1,
        .label = "Political party"_L1,
        .professionType = "POLITICAL_PARTY"_L1,
        .icon = "flag"_L1,
        .benefits =
            {
                "Answer attacks the same day they land"_L1,
                "Keep the message consistent down to the worker"_L1,
                "See what the opposition said and did, by state"_L1,
                "Set the narrative before it reaches television"_L1,
            },
        .workingLines =
            {
                "Reading overnight coverage."_L1,
                "Mapping what the opposition is saying."_L1,
                "Checking state-by-state developments."_L1,
                "Looking for attacks that need answers."_L1,
                "Watching where narratives are forming."_L1,
                "Preparing your morning brief."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::business),
        .keywords = kPoliticalPartyKeywords,
    },
    {
        .id = "ngo"_L1,
        .label = "NGO or nonprofit"_L1,
        .professionType = "NGO"_L1,
        .icon = "heart-handshake"_L1,
        .benefits =
            {
                "Show donors exactly what their money did"_L1,
                "Catch funding and policy changes that affect your work"_L1,
                "Know when your organisation is discussed"_L1,
                "Keep funders close without a full-time fundraiser"_L1,
            },
        .workingLines =
            {
                "Reading developments in your cause area."_L1,
                "Looking for mentions of your organisation."_L1,
                "Checking funding and policy news."_L1,
                "Mapping which donors have gone quiet."_L1,
                "Finding outcomes worth reporting."_L1,
                "Preparing your weekly digest."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::business),
        .keywords = kNgoKeywords,
    },
    {
        .id = "fan-page"_L1,
        .label = "Fan or community page"_L1,
        .professionType = "FAN_PAGE"_L1,
        .icon = "users"_L1,
        .benefits =
            {
                "Be first with news your community cares about"_L1,
                "Catch rumours before they spread as fact"_L1,
                "Keep a steady stream of things worth sharing"_L1,
                "See where your community is reacting"_L1,
            },
        .workingLines =
            {
                "Reading news about your subject."_L1,
                "Watching where the community reacts."_L1,
                "Looking for what is worth sharing."_L1,
                "Checking for rumours and corrections."_L1,
                "Mapping the conversation."_L1,
                "Preparing your daily brief."_L1,
            },
        .accountTypes = PersonaAccountTypes(PersonaAccountType::business),
        .keywords = kFanPageKeywords,
    },
}};

constexpr PersonaRole kFreestyleRole = {
    .id = "freestyle"_L1,
    .label = "Something else"_L1,
    .professionType = "OTHER"_L1,
    .icon = "sparkles"_L1,
    .benefits =
        {
            "I research your world from what you tell me and what is public"_L1,
            "You confirm what I found and correct anything off"_L1,
            "I shape a workspace around exactly what you do"_L1,
            "Add or drop what I track any time, no rebuild"_L1,
        },
    .workingLines =
        {
            "Reading what is public about your world."_L1,
            "Mapping how your kind of operation works."_L1,
            "Figuring out what is worth watching for you."_L1,
            "Stitching together a picture of what you do."_L1,
            "Sketching a workspace that fits you."_L1,
            "Quietly preparing your first brief."_L1,
        },
    .accountTypes = PersonaAccountTypes(PersonaAccountType::self | PersonaAccountType::business),
    .keywords = {},
};

} // namespace

std::span<const PersonaRole, kOnboardingPersonaRoleCount> onboardingPersonaRoles()
{
    return kOnboardingPersonaRoles;
}

const PersonaRole& freestyleRole()
{
    return kFreestyleRole;
}

const PersonaRole* findRoleById(QStringView id)
{
    if (id == kFreestyleRole.id) {
        return &kFreestyleRole;
    }
    for (const PersonaRole& role : kOnboardingPersonaRoles) {
        if (id == role.id) {
            return &role;
        }
    }
    return nullptr;
}

const PersonaRole* findRoleByProfessionType(QStringView professionType)
{
    for (const PersonaRole& role : kOnboardingPersonaRoles) {
        if (professionType == role.professionType) {
            return &role;
        }
    }
    if (professionType == kFreestyleRole.professionType) {
        return &kFreestyleRole;
    }
    return nullptr;
}
