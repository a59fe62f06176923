// The live page: shows each state of the round that Netvoerder sends over
// its event stream. Every text goes in as text (textContent), never as markup.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  let stopped = false;
  let lastActive = null;

  function cell(row, text, className, heading) {
    const td = document.createElement("td");
    td.textContent = text;
    if (className) td.className = className;
    if (heading) td.dataset.kop = heading;
    row.appendChild(td);
  }

  function markOf(station) {
    if (station.away) return "Weg";
    if (station.listening) return "Luisteren";
    return "";
  }

  function connection(text, lost) {
    const line = $("verbinding");
    line.textContent = text;
    line.classList.toggle("weg", lost);
    line.hidden = text === "";
    $("deelnemers").classList.toggle("oud", lost);
  }

  function show(state) {
    const table = $("deelnemers");
    const none = $("geenronde");
    if (!state.running) {
      table.hidden = true;
      none.hidden = false;
      $("kop").textContent = state.ended ? "De ronde is afgelopen." : "";
      $("beurt").textContent = "";
      lastActive = null;
      $("titel").textContent = "Ronde live";
    } else {
      none.hidden = true;
      table.hidden = false;
      $("titel").textContent = "Ronde " + state.number + (state.date ? " - " + state.date : "");
      const parts = [];
      if (state.controllerCall) parts.push("Netvoerder: " + state.controllerCall + (state.controllerName ? " (" + state.controllerName + ")" : ""));
      const radio = [state.frequency, state.band].filter((t) => t).join(" - ");
      if (radio) parts.push("Frequentie: " + radio);
      if (state.following) parts.push("gevolgd vanaf een andere plek");
      $("kop").textContent = parts.join("  ·  ");
      const rows = document.createDocumentFragment();
      let activeStation = null;
      for (const station of state.stations) {
        const row = document.createElement("tr");
        const active = station.slot === state.active;
        if (active) {
          row.className = "actief";
          row.setAttribute("aria-current", "true");
          activeStation = station;
        } else if (station.away || station.listening) {
          row.className = "gemarkeerd";
        }
        cell(row, String(station.slot), "smal", "Nr");
        cell(row, station.call, "call", "Call");
        cell(row, station.name, "", "Naam");
        cell(row, station.qth, "", "QTH");
        cell(row, station.km, "getal smal", "Km");
        cell(row, station.turns ? String(station.turns) : "", "getal", "Beurten");
        cell(row, markOf(station), "", "Weg / Luisteren");
        rows.appendChild(row);
      }
      $("rijen").replaceChildren(rows);
      $("telling").textContent = state.stations.length === 1 ? "1 deelnemer" : state.stations.length + " deelnemers";
      const speaker = activeStation ? "Aan het woord: " + activeStation.call + (activeStation.name ? " (" + activeStation.name + ")" : "") : "";
      // Told to a screen reader only when the speaker changes.
      const key = activeStation ? activeStation.slot + "|" + activeStation.call + "|" + activeStation.turns : "";
      if (key !== lastActive) {
        $("beurt").textContent = speaker;
        lastActive = key;
      }
    }
    document.documentElement.dataset.at = String(state.at);
    document.documentElement.dataset.seq = String(state.seq);
  }

  function open() {
    const events = new EventSource("/gebeurtenissen");
    events.addEventListener("open", () => {
      if (!stopped) connection("", false);
    });
    events.addEventListener("ronde", (event) => {
      stopped = false;
      connection("", false);
      show(JSON.parse(event.data));
    });
    events.addEventListener("gestopt", () => {
      stopped = true;
      connection("Netvoerder is gestopt. Deze pagina volgt de ronde niet meer; zodra het programma weer meekijken aanbiedt, gaat ze vanzelf verder.", true);
    });
    events.addEventListener("error", () => {
      if (!stopped)
        connection("De verbinding met Netvoerder is verbroken. Opnieuw verbinden…", true);
    });
  }

  open();
})();
