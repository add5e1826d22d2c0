// Runs the journey's steps on one page through its driver: a screenshot after every step, named by form,
// interface and step, and a failure that names the step and the page's last error while the
// screenshots taken so far stay. The times of the marks the steps set are kept for the
// benchmark.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

/**
 * What the steps drive, in the browser or in the desktop window. A text to wait on matches
 * when the element's text holds it (or a regular expression finds it there).
 * @typedef {object} Driver
 * @property {(selector: string, text: string) => Promise<void>} fill types into a field
 * @property {(selector: string, hasText?: string) => Promise<void>} click the first visible match
 * @property {(code: string, action?: 'press' | 'down' | 'up') => Promise<void>} key a key by its code ("KeyW", "Enter")
 * @property {(selector: string, options?: { hasText?: string | RegExp, state?: 'visible' | 'detached' }) => Promise<void>} waitFor
 * @property {(run: (arg: any) => any, arg?: any) => Promise<any>} evaluate runs in the page
 * @property {(check: (arg: any) => any, arg: any, what: string) => Promise<void>} until waits for the page's check to hold
 * @property {(id: string) => Promise<void>} region waits for a region of the Classic stage
 * @property {(id: string) => Promise<void>} noRegion waits for a region of the Classic stage to go
 * @property {(id: string) => Promise<void>} press clicks the middle of a region of the Classic stage
 * @property {(path: string) => Promise<void>} screenshot
 * @property {() => string | null} lastError the page's last error, or null
 *
 * @typedef {{ ui: Driver, server: any, mark: (name: string) => void }} StepContext
 * @typedef {{ name: string, run: (context: StepContext) => Promise<void> }} Step
 */

/** A page's error without the one-time tickets and codes an address in it may carry. @param {string | null} text */
export function redacted(text) {
  return text === null ? 'none' : text.replace(/([?&#](?:wst|ticket|token|code|state|verifier|password)=)[^&\s'"]+/gi, '$1(hidden)');
}

/**
 * @param {Step[]} steps
 * @param {{ ui: Driver, server: any, form: string, face: string, output: string, started?: number }} journey the run, started at `started` (now when not given)
 * @returns {Promise<{ marks: Map<string, number>, shots: string[] }>} the marks in milliseconds from the start
 */
export async function runJourney(steps, journey) {
  const { ui, server, form, face, output } = journey;
  mkdirSync(output, { recursive: true });
  const started = journey.started ?? performance.now();
  const marks = new Map();
  const shots = [];
  const context = { ui, server, mark: (name) => marks.set(name, performance.now() - started) };
  for (const [index, step] of steps.entries()) {
    const shot = join(output, `${form}-${face}-${String(index + 1).padStart(2, '0')}-${step.name.replaceAll(' ', '-')}.png`);
    try {
      await step.run(context);
    } catch (error) {
      await ui.screenshot(shot.replace(/\.png$/, '-failed.png')).catch(() => {});
      const message = error instanceof Error ? error.message : String(error);
      throw new Error(`the journey (${form}, ${face}) failed at the step "${step.name}": ${message}\nthe page's last error: ${redacted(ui.lastError())}`, { cause: error });
    }
    await ui.screenshot(shot);
    shots.push(shot);
  }
  marks.set('end', performance.now() - started);
  return { marks, shots };
}
