/*
 * Fills the registry with the selectors and declarations that conduction rules call by name.
 * Selectors are made by factories that hand them the current services, whereas declarations are
 * registered by type alone. Both get their prefix here, which keeps their names apart: "pitch"
 * stands for one of each.
 */
#include "conductor/Registration.h"

#include "com/Ostinova.h"
#include "conductor/declarations/Declarations.h"
#include "conductor/selectors/OriginSelectors.h"
#include "conductor/selectors/PitchSelectors.h"
#include "conductor/selectors/TimeSelectors.h"

namespace conductor {
namespace {

// Gives all selector factories one signature, so that their pointers fit in one table despite the
// different classes.
template <class Selector>
std::shared_ptr<ISelector> make(Services services) {
    return std::make_shared<Selector>(services);
}

} // namespace

void registerSelectorsAndDeclarations(Services (*getCurrentServices)()) {
    const std::initializer_list<std::pair<std::string, std::shared_ptr<ISelector> (*)(Services)>> selectors = {
        {"all", make<All>},
        {"onBeat", make<OnBeat>},
        {"notOnBeat", make<NotOnBeat>},
        {"fromBeat", make<FromBeat>},
        {"toBeat", make<ToBeat>},
        {"onBar", make<OnBar>},
        {"fromBar", make<FromBar>},
        {"toBar", make<ToBar>},
        {"nthBar", make<NthBar>},
        {"fromPosition", make<FromPosition>},
        {"toPosition", make<ToPosition>},
        {"pitch", make<Pitch>},
        {"fromPitch", make<FromPitch>},
        {"toPitch", make<ToPitch>},
        {"octave", make<Octave>},
        {"channel", make<Channel>},
        {"instrument", make<Instrument>},
        {"withTag", make<WithTag>},
        {"expression", make<Expression>},
        {"degree", make<Degree>},
        {"chord", make<Chord>},
    };
    for (const auto& [name, factory] : selectors) {
        // The lambda copies both function pointers, so it doesn't depend on the local table. The
        // services are fetched at each creation; fetching them here would tie every selector to
        // those present at registration.
        com::Ostinova::instance().registerFactory(selectorPrefix + name,
                                                  [=, create = factory] { return create(getCurrentServices()); });
    }

    // As a string it can be joined to the literals below, which two character pointers can't.
    const std::string prefix = declarationPrefix;
    com::registerType<Velocity>(prefix + "velocity");
    com::registerType<TimeOffset>(prefix + "timeOffset");
    com::registerType<Duration>(prefix + "duration");
    com::registerType<PitchDecl>(prefix + "pitch");
}

} // namespace conductor
