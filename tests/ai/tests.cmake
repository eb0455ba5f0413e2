vexa_test(ai
  tests/ai/ai_drive_test.cpp
  tests/ai/car_ai_test.cpp
  tests/ai/difficulty_tables_test.cpp
  tests/ai/triggers_ai_test.cpp
)
