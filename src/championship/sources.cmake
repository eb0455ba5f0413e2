list(APPEND VEXA_GAME_SOURCES
  src/championship/championship_components.cpp
  src/championship/championship_inventory.cpp
  src/championship/championship_m.cpp
  src/championship/championship_points.cpp
  src/championship/championship_race.cpp
  src/championship/championship_state.cpp
  src/championship/championship_unlock.cpp
  src/championship/menu_transition.cpp
  src/championship/v2_championship.cpp
)
