"use strict";
// The program's three windows in the page, in the desktop's order and with its rules; the score
// core, compiled to WebAssembly, gives the statements and every text of the result.

const intro = document.getElementById("Form1");
const questionnaire = document.getElementById("Form2");
const result = document.getElementById("Form3");
const end = document.getElementById("end");
const endMessage = document.getElementById("end-message");
const endDetail = document.getElementById("end-detail");
const again = document.getElementById("again");
const control = (form, name) => document.getElementById(`${form.id}-${name}`);
const boxes = [...questionnaire.querySelectorAll("input[type=checkbox]")];
const edits = [...questionnaire.querySelectorAll("input[type=text]")];

// A text crosses the seam with the core as its UTF-8 bytes and their count, so any byte of it, a
// NUL too, crosses as it is: the core hands the page a text as two 32-bit words, the address of
// its bytes and their count; the page writes a text into the room the core gives for its bytes.
const encoder = new TextEncoder();
const decoder = new TextDecoder();

function readText(module, text) {
  const [address, size] = module.HEAPU32.subarray(text >>> 2, (text >>> 2) + 2);
  return decoder.decode(module.HEAPU8.subarray(address, address + size));
}

function writeText(module, room, text) {
  const bytes = encoder.encode(text);
  const address = room(bytes.length);
  // the core's memory as it is once the room is made
  module.HEAPU8.set(bytes, address);
}

const loading = typeof Project1Core === "function"
  ? Project1Core() : Promise.reject(new Error("project1-core.js did not load"));
const core = loading.then((module) => {
  for (const box of boxes) {
    const statement = module._project1_statement(Number(box.dataset.number));
    box.nextElementSibling.textContent = readText(module, statement);
  }
  document.documentElement.dataset.state = "running";
  return module;
}, (error) => {
  stop("failed", "project1 could not be loaded.", String(error && error.message || error));
  throw error;
});

// The questionnaire's result: its sentence, its verdict and the caption of the result's button.
function score(module) {
  const sheet = module._project1_sheet_new();
  try {
    writeText(module, (bytes) => module._project1_sheet_name(sheet, bytes),
              control(questionnaire, "Edit1").value);
    writeText(module, (bytes) => module._project1_sheet_elo_text(sheet, bytes),
              control(questionnaire, "Edit2").value);
    let ticked = 0;
    for (const box of boxes) {
      if (box.checked) ticked |= 1 << (Number(box.dataset.number) - 1);
    }
    module._project1_sheet_score(sheet, ticked >>> 0);
    return {
      sentence: readText(module, module._project1_sheet_sentence(sheet)),
      verdict: readText(module, module._project1_sheet_verdict(sheet)),
      caption: readText(module, module._project1_sheet_button_caption(sheet)),
    };
  } finally {
    module._project1_sheet_delete(sheet);
  }
}

// A window shown takes the keyboard at its first control, as on the desktop.
function show(form) {
  form.hidden = false;
  form.querySelector(".client button, .client input").focus();
}

function stop(state, message, detail = "") {
  for (const form of [intro, questionnaire, result]) form.hidden = true;
  endMessage.textContent = message;
  endDetail.textContent = detail;
  end.hidden = false;
  // the message, not the button, takes the focus: a held Enter must not start the program again
  endMessage.focus();
  document.documentElement.dataset.state = state;
}

const endProgram = () => stop("ended", "project1 has ended.");

// Every action runs on click, the last event of a press or a tap: what the page shows next
// never receives the rest of the press that ended a window.
control(intro, "Button1").addEventListener("click", async () => {
  await core;
  show(questionnaire);
  intro.hidden = true;
});

control(questionnaire, "Button1").addEventListener("click", async () => {
  const texts = score(await core);
  questionnaire.hidden = true;
  control(result, "Label2").textContent = texts.sentence;
  control(result, "Label3").textContent = texts.verdict;
  control(result, "Button1").textContent = texts.caption;
  show(result);
});

control(result, "Button1").addEventListener("click", endProgram);
for (const form of [intro, questionnaire, result]) {
  form.querySelector(".close").addEventListener("click", endProgram);
  form.querySelector("form").addEventListener("submit", (event) => event.preventDefault());
}

again.addEventListener("click", () => location.reload());

// An edit keeps the first line of a paste, as the desktop's edits do, and of it what the edit
// has room for.
for (const edit of edits) {
  edit.addEventListener("paste", (event) => {
    const pasted = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
    const firstLine = pasted.split(/\r\n|\r|\n/, 1)[0];
    if (firstLine === pasted) return;
    event.preventDefault();
    const room = edit.maxLength - edit.value.length + (edit.selectionEnd - edit.selectionStart);
    edit.setRangeText(firstLine.slice(0, Math.max(room, 0)), edit.selectionStart,
                      edit.selectionEnd, "end");
    edit.dispatchEvent(new Event("input", {bubbles: true}));
  });
}

// A phone's keyboard shrinks what the screen shows: the focused edit stays in view.
if (window.visualViewport) {
  visualViewport.addEventListener("resize", () => {
    const focused = document.activeElement;
    if (focused && focused.matches("input[type=text]")) focused.scrollIntoView({block: "nearest"});
  });
}

control(intro, "Button1").focus();
