vexa_test(app tests/app/cli_test.cpp)
add_dependencies(test_app vexa-racer)
