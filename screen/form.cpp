/*
 * Takes one form from its markup to its stored variables: the text is drawn, the field list read,
 * the values loaded, input taken and the results written back. One reader passes through these
 * steps, so their order is that of the markup. A request with a place learns where input ended and
 * can resume there; one without it has the fixed F2 and F10 keys instead.
 */
#include "screen/form.h"

#include "screen/display_text.h"
#include "screen/form_input.h"

namespace qta {
namespace {

// Gives a window the cursor for a scope.
class Focus {
 public:
  // The window's own cursor setting is noted before the body changes it. The destructor puts back
  // both the setting and the selected window, also when input ends with an exception.
  Focus(WindowStack& stack, TextWindow& window)
      : stack_(stack), window_(window), previous_(stack.select(&window)), had_cursor_(window.spec().cursor) {
    window.show_cursor(true);
  }
  ~Focus() {
    window_.show_cursor(had_cursor_);
    stack_.select(previous_);
  }
  Focus(const Focus&) = delete;
  Focus& operator=(const Focus&) = delete;

 private:
  WindowStack& stack_;
  TextWindow& window_;
  TextWindow* previous_;
  bool had_cursor_;
};

// Only a W at the very start counts; later ones are passed over with the other unknown commands.
TextWindow& window_of_form(Desk& desk, const MarkupWindows& windows, std::string_view text) {
  // The base window is fetched, and so opened, even if the form names another. The number is read
  // through a separate reader; the form's own reader meets the W and its digits again and passes
  // over them.
  TextWindow& base = desk.base_window();
  if (!text.starts_with("[W")) return base;
  TextWindow* named = windows.find(MarkupReader(text.substr(2)).number());
  if (named == nullptr) throw MarkupError{form_error::window_not_open};
  return *named;
}

class Form {
 public:
  // The key set must be read before the window is chosen, since "[W" is looked for in what follows
  // it. The order of the member declarations ensures this.
  Form(Desk& desk, const MarkupWindows& windows, const FormRequest& request)
      : desk_(desk),
        request_(request),
        reader_(request.text),
        keys_(read_key_set(reader_).value_or(KeySet{})),
        window_(window_of_form(desk, windows, reader_.rest())) {}

  // Values are stored however input ended, Esc included. A result from the input takes precedence
  // over changed or unchanged. A form that is only displayed leaves the request's place alone.
  int run() {
    draw();
    if (!list_.takes_input) return form_result::unchanged;
    const FormInput::Ending ending = take_input();
    if (request_.place != nullptr) *request_.place = ending.place;
    const bool changed = store();
    return ending.result.value_or(changed ? form_result::changed : form_result::unchanged);
  }

 private:
  // Both parts are needed: with field 3 and key 0 the form is drawn afresh, though input still
  // begins at field 3.
  bool resuming() const {
    return request_.place != nullptr && request_.place->field != 0 && request_.place->key != 0;
  }

  // A resumed form is read again, since the program may have shown others in the meantime.
  void draw() {
    desk_.windows().update_off();
    (resuming() ? pass_display_text : write_display_text)(desk_, window_, reader_);
    // The field list comes after the text because a row or column of 00 refers to where the text
    // left the cursor. Fields are drawn only once bind() has given them their text.
    list_ = read_field_list(reader_, keys_, request_.variables, window_);
    bind();
    for (const FormField& field : list_.fields) draw_field(desk_, window_, field, false);
    desk_.windows().update_on();
  }

  void bind() {
    const std::size_t count = list_.fields.size();
    const std::size_t given = request_.variables.size();
    // Too few variables are always an error; too many only with check_count. Otherwise the surplus
    // is ignored.
    if (given < count || (request_.check_count && given != count))
      throw MarkupError{form_error::variable_mismatch};

    const ValueRules rules{desk_.date_order(), request_.place == nullptr};
    for (std::size_t index = 0; index < count; ++index) {
      // Each binding keeps a reference to its field, so the list must not grow or be replaced from
      // here on.
      bindings_.emplace_back(list_.fields[index], request_.variables[index], rules).load(list_.takes_input);
    }
  }

  // A place beyond the last field is an error, but a start field out of range just means the
  // first. With 4 fields and no place, start field 3 gives index 2 and 9 gives 0.
  std::size_t first_field() const {
    const int count = static_cast<int>(list_.fields.size());
    int field = request_.place != nullptr ? request_.place->field : 0;
    if (field > count) throw MarkupError{form_error::variable_mismatch};
    if (field <= 0) field = request_.settings.start_field;
    return field >= 1 && field <= count ? field - 1 : 0;
  }

  // Replaces the key sets read from the markup; a key that is not allowed becomes 0.
  void use_fixed_keys(FormInput::Options& options) {
    const FormSettings& settings = request_.settings;
    for (FormField& field : list_.fields) {
      field.keys = {{settings.lookup_key ? key::f2 : 0, settings.menu_key ? key::f10 : 0}};
    }
    options.captions = {{{" F2-Look Up", settings.lookup_key}, {" F10-Main Menu", settings.menu_key}}};
  }

  // Called only when the list takes input, which means that it has at least one field.
  FormInput::Ending take_input() {
    FormInput::Options options{.first_field = first_field()};
    if (request_.place == nullptr) {
      use_fixed_keys(options);
    } else {
      options.first_key = resuming() ? request_.place->key : 0;
      options.ends_at_any_exit = list_.fields.size() == 1;
    }

    const Focus focus(desk_.windows(), window_);
    const FormInput::Ending ending = FormInput(desk_, window_, list_.fields, bindings_, options).run();
    // The next form's row and column 00 go by the last field, wherever the user stopped.
    window_.at(list_.fields.back().row, list_.fields.back().column);
    return ending;
  }

  bool store() const {
    // A first pass over all bindings, so that a value that cannot be converted throws before any
    // variable is touched.
    for (const FieldBinding& binding : bindings_) binding.require_convertible();
    bool changed = false;
    // Unlike ||, |= still calls store() after an earlier field has changed.
    for (const FieldBinding& binding : bindings_) changed |= binding.store();
    return changed;
  }

  Desk& desk_;
  const FormRequest& request_;
  MarkupReader reader_;
  KeySet keys_;
  TextWindow& window_;
  FieldList list_;
  std::vector<FieldBinding> bindings_;
};

}  // namespace

int run_form(Desk& desk, const MarkupWindows& windows, const FormRequest& request) {
  return Form(desk, windows, request).run();
}

}  // namespace qta
